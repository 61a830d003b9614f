#include "fe/NewFileWrite.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>

#include "fe/FileOpen.h"
#include "fe/FileSizeSignal.h"

namespace fe {

namespace {

// Writes all of the bytes at the offset; false on the first error, with errno saying why.
bool WriteAt(int fd, const char* data, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t written = ::pwrite(fd, data, size_t(size), offset);
        if (written < 0 && errno == EINTR)
            continue;
        if (written == 0)
            errno = ENOSPC;  // nothing taken: no room
        if (written <= 0)
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Makes the new file `name` in the folder `at` (AT_FDCWD: the working folder) and writes into it what
// `fill` gives, block by block (empty at the end, false on a failed read); see WriteNewFile.
template <class Fill>
NewFileWrite WriteNewFileAt(int at, const QByteArray& name, int* errorCode, Fill fill)
{
    // Past a file-size limit the write fails and the cut file is removed below.
    IgnoreFileSizeSignal();
    const auto failed = [errorCode](int code) {
        if (errorCode)
            *errorCode = code;
    };
    failed(0);
    const int fd = ::openat(at, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        failed(errno);
        return errno == EEXIST ? NewFileWrite::kExists : NewFileWrite::kFailed;
    }
    bool written = true;
    int code = 0;
    off_t offset = 0;
    for (QByteArray block; written;) {
        if (!fill(block)) {
            written = false;
            code = EIO;
        } else if (block.isEmpty()) {
            break;
        } else if (!WriteAt(fd, block.constData(), block.size(), offset)) {
            written = false;
            code = errno;
        }
        offset += off_t(block.size());
    }
    if (::close(fd) != 0 && written) {
        written = false;
        code = errno;
    }
    if (written)
        return NewFileWrite::kWritten;
    failed(code);
    ::unlinkat(at, name.constData(), 0);
    return NewFileWrite::kFailed;
}

// The bytes as one block.
auto Whole(const QByteArray& bytes)
{
    return [&bytes, given = false](QByteArray& block) mutable {
        block = given ? QByteArray() : bytes;
        given = true;
        return true;
    };
}

}  // namespace

NewFileWrite WriteNewFile(const QString& path, const QByteArray& bytes, int* errorCode)
{
    return WriteNewFileAt(AT_FDCWD, QFile::encodeName(path), errorCode, Whole(bytes));
}

NewFileWrite WriteNewFileIn(const HeldFolder& folder, const QByteArray& name, const QByteArray& bytes,
                            int* errorCode)
{
    if (!folder.IsHeld() || name.isEmpty() || name.contains('/') || name == "." || name == "..") {
        if (errorCode)
            *errorCode = folder.IsHeld() ? EINVAL : ENOENT;
        return NewFileWrite::kFailed;
    }
    return WriteNewFileAt(folder.Descriptor(), name, errorCode, Whole(bytes));
}

NewFileWrite CopyToNewFile(const QString& source, const QString& target, int* errorCode)
{
    QFile in;
    if (!OpenForReading(in, source)) {
        if (errorCode)
            *errorCode = ENOENT;
        return NewFileWrite::kFailed;
    }
    constexpr qint64 kBlock = 1 << 20;
    return WriteNewFileAt(AT_FDCWD, QFile::encodeName(target), errorCode, [&in](QByteArray& block) {
        block = in.read(kBlock);
        return in.error() == QFileDevice::NoError;
    });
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

QString SetAsideDamagedFile(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString aside = attempt == 1 ? base : base + QStringLiteral("-%1").arg(attempt);
        if (MoveFileNoReplace(path, aside))
            return aside;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

}  // namespace fe
