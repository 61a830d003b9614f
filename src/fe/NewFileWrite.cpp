#include "fe/NewFileWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "fe/FileSizeSignal.h"

namespace fe {

namespace {

// Direct writes move whole blocks from memory aligned to a block: 4096 bytes covers the block sizes of
// the disks and file systems in use. The bytes are moved a chunk at a time through an aligned buffer.
constexpr qsizetype kBlock = 4096;
constexpr qsizetype kChunk = qsizetype(1) << 20;

struct FreeAligned
{
    void operator()(char* p) const { std::free(p); }
};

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

// Writes the leading whole blocks of the bytes past the cache; how many bytes it wrote, which is 0 when
// the file system refuses direct writes, or -1 when the descriptor cannot be put back to cached writes.
// A direct write that fails leaves the rest of the file to the cached write, which fails in turn when the
// failure was not the direct write's own.
qsizetype WriteBlocksDirect(int fd, const QByteArray& bytes)
{
    const qsizetype blocks = bytes.size() / kBlock * kBlock;
    const int flags = ::fcntl(fd, F_GETFL);
    if (blocks < kChunk || flags < 0 || ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0)
        return 0;
    const std::unique_ptr<char, FreeAligned> buffer(static_cast<char*>(std::aligned_alloc(kBlock, kChunk)));
    qsizetype done = 0;
    while (buffer && done < blocks) {
        const qsizetype size = std::min(kChunk, blocks - done);
        std::memcpy(buffer.get(), bytes.constData() + done, size_t(size));
        if (!WriteAt(fd, buffer.get(), size, off_t(done)))
            break;
        done += size;
    }
    return ::fcntl(fd, F_SETFL, flags) == 0 ? done : -1;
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
    const qsizetype direct = WriteBlocksDirect(fd, bytes);
    bool written = direct >= 0 && WriteAt(fd, bytes.constData() + direct, bytes.size() - direct, off_t(direct));
    written = ::close(fd) == 0 && written;
    if (written)
        return NewFileWrite::kWritten;
    ::unlink(name.constData());
    return NewFileWrite::kFailed;
}

}  // namespace fe
