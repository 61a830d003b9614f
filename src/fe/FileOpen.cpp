/*
 * Opens files for reading only when they are regular files, and inspects paths without opening
 * them. OpenRegularForReading is the shared path: both OpenForReading overloads wrap its
 * descriptor in a stdio stream or a QFile, and close it themselves when the wrapping fails.
 * Writers pair OpenWriter with DropUnclosed around an AtomicSave. Readers may call
 * SkipByteOrderMark right after opening.
 */
#include "fe/FileOpen.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDebug>
#include <QFile>

namespace fe {

int OpenRegularForReading(const QString& fileName)
{
    if (fileName.isEmpty())
        return -1;
    // Opened without waiting, so that a FIFO (which would block the open until a writer comes) or a device
    // is refused instead of hanging the caller; only a regular file is read.
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info
    {
    };
    // The flags are read so that only O_NONBLOCK is cleared. On any failure the descriptor is
    // closed here, so the caller never owns it.
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::FILE* OpenForReading(const QString& fileName)
{
    const int fd = OpenRegularForReading(fileName);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    // When fdopen fails the descriptor is still unowned and is closed here; on success, fclose of
    // the stream closes it.
    if (!stream)
        ::close(fd);
    return stream;
}

bool OpenForReading(QFile& file, const QString& fileName)
{
    // The name is set before opening, so on false `file` is closed but already carries the new
    // name.
    file.close();
    file.setFileName(fileName);
    const int fd = OpenRegularForReading(fileName);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool IsRegularOrAbsent(const QString& fileName)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &info) == 0)
        return S_ISREG(info.st_mode);
    // A stat failure other than a missing path (no permission, a link loop) counts as neither.
    return errno == ENOENT;
}

OwnFileState CheckOwnFile(const QString& fileName, qint64 maxBytes)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0)
        return errno == ENOENT ? OwnFileState::Absent : OwnFileState::NotRegular;
    if (!S_ISREG(info.st_mode))
        return OwnFileState::NotRegular;
    return info.st_size > maxBytes ? OwnFileState::TooLarge : OwnFileState::Usable;
}

bool CloseStream(std::FILE*& stream)
{
    if (!stream)
        return false;
    const bool closed = std::fclose(stream) == 0;
    stream = nullptr;
    return closed;
}

bool OpenWriter(AtomicSave& save, const QString& fileName, int encoding)
{
    if (save.isOpen() || !IsSupportedEncoding(encoding) || fileName.isEmpty())
        return false;
    return save.open(fileName);
}

void DropUnclosed(AtomicSave& save, const char* writer)
{
    if (!save.isOpen())
        return;
    qWarning("%s: file written without close(); the old file is kept", writer);
    save.cancel();
}

void SkipByteOrderMark(std::FILE* stream)
{
    unsigned char head[3] = {};
    const size_t got = std::fread(head, 1, 3, stream);
    if (got == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return;
    // A file shorter than three bytes sets end-of-file. A two-byte file gives got = 2, so the flag
    // is cleared before rewinding to offset 0.
    std::clearerr(stream);
    std::fseek(stream, 0, SEEK_SET);
}

}  // namespace fe
