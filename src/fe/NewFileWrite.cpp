#include "fe/NewFileWrite.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#include "fe/FileSizeSignal.h"

namespace fe {

namespace {

// Writes all of the bytes at the offset; false on the first error.
bool WriteAt(int fd, const char* data, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

}  // namespace

NewFileWrite WriteNewFile(const QString& path, const QByteArray& bytes)
{
    // Past a file-size limit the write fails and the cut file is removed below.
    IgnoreFileSizeSignal();
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno == EEXIST ? NewFileWrite::kExists : NewFileWrite::kFailed;
    bool written = WriteAt(fd, bytes.constData(), bytes.size(), 0);
    written = ::close(fd) == 0 && written;
    if (written)
        return NewFileWrite::kWritten;
    ::unlink(name.constData());
    return NewFileWrite::kFailed;
}

QString WriteUniqueNewFile(const QString& folder, const QString& prefix, const QString& suffix,
                           const QByteArray& bytes)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString path =
            folder + prefix +
            QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')) +
            suffix;
        switch (WriteNewFile(path, bytes)) {
            case NewFileWrite::kWritten:
                return path;
            case NewFileWrite::kExists:
                continue;
            case NewFileWrite::kFailed:
                return {};
        }
    }
    return {};
}

bool MoveFileNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;  // EEXIST among others
    // A file system without the no-replace rename: a hard link fails on an existing name too.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

}  // namespace fe
