#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "FileBytes.h"
#include "TempFolder.h"
#include "fe/AtomicSave.h"

TEST(AtomicSave, ReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    TempFolder temp;
    const QString path = temp.file("写真台帳.bin");
    ASSERT_TRUE(fe::SaveBytesAtomically(path, QByteArray(10000, 'a')));
    ASSERT_TRUE(fe::SaveBytesAtomically(path, QByteArray("short")));
    EXPECT_EQ(ReadAll(path), QByteArray("short"));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"写真台帳.bin"});
}

TEST(AtomicSave, FailuresAreReportedAndKeepTheOldFile)
{
    TempFolder temp;
    QString error;
    EXPECT_FALSE(fe::SaveBytesAtomically(temp.file("missing/x.bin"), "x", &error));
    EXPECT_FALSE(error.isEmpty());

    const QString path = temp.file("keep.bin");
    ASSERT_TRUE(fe::SaveBytesAtomically(path, "old"));
    fe::AtomicSave save(path);
    ASSERT_TRUE(save.isOpen());
    EXPECT_TRUE(save.write(QByteArray("new")));
    save.markFailed(QStringLiteral("value refused"));
    EXPECT_FALSE(save.write(QByteArray("more")));
    EXPECT_FALSE(save.commit());
    EXPECT_EQ(save.errorText(), QStringLiteral("value refused"));
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.bin"});
}

// A save never puts a file in the place of a FIFO or a device, named or reached through a link (a settings
// file made a link to /dev/zero would otherwise replace the device): the save is refused and the node stays.
TEST(AtomicSave, ANameOfAFifoOrALinkToOneIsRefusedAndTheFifoStays)
{
    TempFolder temp;
    const QString fifo = temp.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, temp.file("setting.bin")));
    for (const QString& path : {fifo, temp.file("setting.bin")}) {
        SCOPED_TRACE(path.toStdString());
        QString error;
        EXPECT_FALSE(fe::SaveBytesAtomically(path, "settings", &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("not a regular file: ")));
        struct stat node
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &node), 0);
        EXPECT_TRUE(S_ISFIFO(node.st_mode));
    }
    EXPECT_TRUE(QFileInfo(temp.file("setting.bin")).isSymLink());
}

// The final commit can fail after every write went well: the folder is removed, or the target's name
// is taken by a folder, in the meantime. The save must then say so instead of reporting a saved file.
TEST(AtomicSave, ACommitThatCannotPutTheFileInPlaceFails)
{
    const struct
    {
        const char* what;
        void (*change)(const QString& folder, const QString& target);
    } cases[] = {
        {"folder removed", [](const QString& folder, const QString&) { QDir(folder).removeRecursively(); }},
        {"target replaced by a folder",
         [](const QString&, const QString& target) {
             QFile::remove(target);
             QDir().mkpath(target + "/inside");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const QString folder = temp.file("現場");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString target = folder + "/現場.kvr2";
        ASSERT_TRUE(fe::SaveBytesAtomically(target, "old"));

        fe::AtomicSave save(target);
        ASSERT_TRUE(save.isOpen());
        ASSERT_TRUE(save.write(QByteArray(100000, 'n')));
        c.change(folder, target);
        EXPECT_FALSE(save.commit());
        EXPECT_FALSE(save.errorText().isEmpty());
        EXPECT_FALSE(QFileInfo(target).isFile());
        if (QFileInfo(folder).isDir()) {
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        }
    }
}

TEST(AtomicSave, KeepsThePermissionsOfTheFileItReplaces)
{
    TempFolder temp;
    const QString path = temp.file("settings.bin");
    ASSERT_TRUE(fe::SaveBytesAtomically(path, "old"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(fe::SaveBytesAtomically(path, "new"));
    EXPECT_EQ(ReadAll(path), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// A save killed between putting its flushed temporary file into the folder and renaming it leaves the
// temporary file behind. The next save or open of the same target removes exactly those files.
TEST(AtomicSave, TheNextSaveRemovesLeftoversOfItsOwnNamingOnly)
{
    const QString target = QStringLiteral("[現場]*.kvr2");  // wildcard characters are plain text here
    const struct
    {
        const char* name;
        bool removed;
    } cases[] = {
        {"[現場]*.kvr2.saving-Ab12Cd", true},
        {"[現場]*.kvr2.saving-000000", true},
        {"[現場]*.kvr2.backup", false},
        {"[現場]*.kvr2.saving-Ab12C", false},
        {"[現場]*.kvr2.saving-Ab12Cd7", false},
        {"[現場]*.kvr2.saving-Ab1_Cd", false},
        {"[現場]*.kvr2.saving-Ab12Cd.txt", false},
        {"[現場]*.kvr2.Ab12Cd", false},
        {"現場.kvr2.saving-Ab12Cd", false},
        {"[現場]x.kvr2.saving-Ab12Cd", false},
        {"[現場]*.kvr.saving-Ab12Cd", false},
    };
    for (bool bySave : {true, false}) {
        SCOPED_TRACE(bySave ? "save" : "open");
        TempFolder temp;
        for (const auto& c : cases)
            WriteAll(temp.file(QString::fromUtf8(c.name)), "a whole project");
        // A folder of that form is no file of the saver's.
        ASSERT_TRUE(QDir().mkpath(temp.file(target + ".saving-Folder")));
        if (bySave)
            ASSERT_TRUE(fe::SaveBytesAtomically(temp.file(target), "new"));
        else
            fe::RemoveSaveLeftovers(temp.file(target));
        for (const auto& c : cases)
            EXPECT_EQ(QFileInfo::exists(temp.file(QString::fromUtf8(c.name))), !c.removed) << c.name;
        EXPECT_TRUE(QFileInfo(temp.file(target + ".saving-Folder")).isDir());
    }
}

// Pieces written in one go land in order between what was written before and after them, and the
// position follows them; more pieces than one system write takes go in several.
TEST(AtomicSave, PiecesGoInOrderBetweenTheWritesAroundThem)
{
    std::vector<std::string> many;
    for (int i = 0; i < 2500; ++i)
        many.push_back(std::to_string(i) + ",");
    const struct
    {
        const char* what;
        std::vector<std::string> pieces;
    } cases[] = {
        {"none", {}},
        {"empty ones among them", {"", "ab", "", "c", ""}},
        {"a large one", {"x", std::string(300000, 'y'), "z"}},
        {"more than one system write takes", many},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder temp;
        const QString path = temp.file("pieces.dxf");
        std::vector<std::string_view> views(c.pieces.begin(), c.pieces.end());
        std::string expected = "head|";
        for (const std::string& piece : c.pieces)
            expected += piece;
        fe::AtomicSave save(path);
        ASSERT_TRUE(save.write(QByteArray("head|")));  // held in the file's own buffer
        ASSERT_TRUE(save.write(views));
        EXPECT_EQ(save.pos(), qint64(expected.size()));
        ASSERT_TRUE(save.write(QByteArray("|tail")));
        expected += "|tail";
        ASSERT_TRUE(save.commit()) << save.errorText().toStdString();
        EXPECT_EQ(ReadAll(path).toStdString(), expected);
    }
}

// A full disk, simulated by a file-size limit: the pieces' write fails and the old file stays.
TEST(AtomicSave, PiecesBeyondTheFileSizeLimitFailAndKeepTheOldFile)
{
    TempFolder temp;
    const QString path = temp.file("map.dxf");
    ASSERT_TRUE(fe::SaveBytesAtomically(path, "old"));
    const std::string big(20000, 'n');
    const std::vector<std::string_view> pieces{big, big, big};
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 30000;
    fe::AtomicSave save(path);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = save.write(pieces);
    const bool committed = save.commit();
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_FALSE(committed);
    EXPECT_FALSE(save.errorText().isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"map.dxf"});
}
