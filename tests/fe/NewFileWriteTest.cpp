#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <random>

#include "FileBytes.h"
#include "TempFolder.h"
#include "fe/NewFileWrite.h"

namespace {

QByteArray Noise(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    std::mt19937 random(size);
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// How many of the file's pages the page cache holds, or -1 when it cannot be told.
long CachedPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return -1;
    const long page = ::sysconf(_SC_PAGESIZE);
    const size_t length = size_t(file.size());
    void* map = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, file.handle(), 0);
    if (map == MAP_FAILED)
        return -1;
    std::vector<unsigned char> resident((length + size_t(page) - 1) / size_t(page));
    long cached = -1;
    if (::mincore(map, length, resident.data()) == 0) {
        cached = 0;
        for (const unsigned char r : resident)
            cached += r & 1;
    }
    ::munmap(map, length);
    return cached;
}

// Whether the folder lies on a disk file system that takes direct writes (ext4, XFS, Btrfs); on tmpfs
// the cache is the file itself.
bool TakesDirectWrites(const QString& folder)
{
    struct statfs fs{};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return false;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == 0xEF53UL || type == 0x58465342UL || type == 0x9123683EUL;
}

}  // namespace

// Sizes around the block and the megabyte from which the bytes go past the cache, and several chunks with
// a tail: the file holds exactly the bytes, with the mode of any new file.
TEST(NewFileWrite, TheFileHoldsExactlyTheBytesAtEverySize)
{
    TempFolder temp;
    const qsizetype sizes[] = {0, 1, 4095, 4096, 4097, (1 << 20) - 1, 1 << 20, (1 << 20) + 4097, (3 << 20) + 123};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const qsizetype size : sizes) {
        SCOPED_TRACE(size);
        const QString path = temp.file(QStringLiteral("p%1.jpg").arg(size));
        const QByteArray bytes = Noise(size);
        ASSERT_EQ(fe::WriteNewFile(path, bytes), fe::NewFileWrite::kWritten);
        EXPECT_EQ(ReadAll(path), bytes);
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

// A photo's copy does not stay in the page cache on a disk file system; on one that refuses direct writes
// (tmpfs on older kernels) the bytes arrive all the same.
TEST(NewFileWrite, ALargeFileGoesPastTheCacheWhereTheFileSystemTakesIt)
{
    const QByteArray bytes = Noise((8 << 20) + 1234);
    TempFolder temp;
    const QString onDisk = temp.file(QStringLiteral("copy.jpg"));
    ASSERT_EQ(fe::WriteNewFile(onDisk, bytes), fe::NewFileWrite::kWritten);
    if (TakesDirectWrites(temp.path())) {
        EXPECT_LE(CachedPages(onDisk), 1) << "only the last part below a block goes through the cache";
    }
    EXPECT_EQ(ReadAll(onDisk), bytes);

    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        const QString inMemory = QStringLiteral("/dev/shm/new-file-write-%1.jpg").arg(::getpid());
        EXPECT_EQ(fe::WriteNewFile(inMemory, bytes), fe::NewFileWrite::kWritten);
        EXPECT_EQ(ReadAll(inMemory), bytes);
        QFile::remove(inMemory);
    }
}

// A taken name is left as it was; a file that cannot be made, or not be written whole (the disk fills up,
// here the process's file size limit), leaves nothing.
TEST(NewFileWrite, ATakenNameOrAMissingFolderWritesNothing)
{
    TempFolder temp;
    const QString taken = temp.file(QStringLiteral("taken.jpg"));
    ASSERT_EQ(fe::WriteNewFile(taken, "old"), fe::NewFileWrite::kWritten);
    EXPECT_EQ(fe::WriteNewFile(taken, Noise(2 << 20)), fe::NewFileWrite::kExists);
    EXPECT_EQ(ReadAll(taken), QByteArray("old"));

    EXPECT_EQ(fe::WriteNewFile(temp.file(QStringLiteral("missing/p.jpg")), Noise(2 << 20)),
              fe::NewFileWrite::kFailed);

    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = (3 << 20) / 2;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const fe::NewFileWrite tooLarge = fe::WriteNewFile(temp.file(QStringLiteral("large.jpg")), Noise(3 << 20));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(tooLarge, fe::NewFileWrite::kFailed);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("taken.jpg")});
}
