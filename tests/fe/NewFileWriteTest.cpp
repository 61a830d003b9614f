#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <random>

#include "FileBytes.h"
#include "FileSizeLimit.h"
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

}  // namespace

// Sizes around a block and a megabyte, and several megabytes with a tail: the file holds exactly the bytes,
// with the mode of any new file.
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

    fe::NewFileWrite tooLarge = fe::NewFileWrite::kWritten;
    {
        const FileSizeLimit limit((3 << 20) / 2);
        ASSERT_TRUE(limit.Set());
        tooLarge = fe::WriteNewFile(temp.file(QStringLiteral("large.jpg")), Noise(3 << 20));
    }
    EXPECT_EQ(tooLarge, fe::NewFileWrite::kFailed);
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("taken.jpg")});
}

// A file is moved only to a name nothing has: not over a file, a folder, a link to a file or a link that
// leads nowhere; what has the name and the source both stay as they were.
TEST(NewFileWrite, AMoveNeverReplacesWhatHasTheName)
{
    const struct
    {
        const char* what;
        const char* target;  // "file", "folder", "link", "dangling" or "" for a free name
        bool moved;
    } cases[] = {
        {"a free name", "", true},
        {"a file", "file", false},
        {"a folder", "folder", false},
        {"a link to a file", "link", false},
        {"a link that leads nowhere", "dangling", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const QString source = temp.file(QStringLiteral("staged"));
        const QString target = temp.file(QStringLiteral("p000001.jpg"));
        const QString elsewhere = temp.file(QStringLiteral("elsewhere.txt"));
        WriteAll(source, "new photo");
        WriteAll(elsewhere, "someone else's");
        const QByteArray kind(c.target);
        if (kind == "file") {
            WriteAll(target, "someone else's");
        } else if (kind == "folder") {
            ASSERT_TRUE(QDir().mkpath(target));
        } else if (kind == "link") {
            ASSERT_TRUE(QFile::link(elsewhere, target));
        } else if (kind == "dangling") {
            ASSERT_TRUE(QFile::link(temp.file(QStringLiteral("gone")), target));
        }
        EXPECT_EQ(fe::MoveFileNoReplace(source, target), c.moved);
        EXPECT_EQ(QFile::exists(source), !c.moved);
        EXPECT_EQ(ReadAll(elsewhere), QByteArray("someone else's"));
        if (c.moved) {
            EXPECT_EQ(ReadAll(target), QByteArray("new photo"));
        } else if (kind == "file") {
            EXPECT_EQ(ReadAll(target), QByteArray("someone else's"));
        } else if (kind == "link" || kind == "dangling") {
            EXPECT_TRUE(QFileInfo(target).isSymLink());
        }
    }
}

// Each unique file is new under a name of its own: prefix, sixteen hexadecimal digits, suffix; a folder
// that cannot take it gives no name and leaves nothing.
TEST(NewFileWrite, UniqueFilesTakeNewNamesOfTheirOwn)
{
    TempFolder temp;
    const QString folder = temp.path() + u'/';
    QStringList names;
    for (int k = 0; k < 20; ++k) {
        const QString path = fe::WriteUniqueNewFile(folder, QStringLiteral(".download-"),
                                                    QStringLiteral(".tmp"), QByteArray::number(k));
        ASSERT_FALSE(path.isEmpty());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.download-[0-9a-f]{16}\\.tmp$"))
                        .match(QFileInfo(path).fileName())
                        .hasMatch())
            << path.toStdString();
        EXPECT_EQ(ReadAll(path), QByteArray::number(k));
        names << path;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 20);
    EXPECT_TRUE(fe::WriteUniqueNewFile(temp.file(QStringLiteral("missing/")), QStringLiteral("."),
                                       QStringLiteral(".tmp"), "x")
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(temp.file(QStringLiteral("missing"))));
}
