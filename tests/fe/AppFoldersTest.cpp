#include <gtest/gtest.h>

#include <QFileInfo>

#include "TempFolder.h"
#include "fe/AppFolders.h"

TEST(AppFolders, WritableFolderCanBeRedirectedAndRestored)
{
    const QString before = fe::GetWritableFolder();
    ASSERT_TRUE(before.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(before).isWritable());

    TempFolder temp;
    fe::SetWritableFolder(temp.path());
    EXPECT_EQ(fe::GetWritableFolder(), temp.path() + u'/');
    fe::SetWritableFolder(before);
    EXPECT_EQ(fe::GetWritableFolder(), before);
}

TEST(AppFolders, ExeFolderIsTheFolderOfThisProgram)
{
    const QString exe = fe::GetExeFolder();
    ASSERT_TRUE(exe.endsWith(u'/'));
    EXPECT_TRUE(QFileInfo(exe + QStringLiteral("fe_tests")).exists());
}

// Where the shipped data and the helper tools are found, by the layout the executable runs from.
TEST(AppFolders, ShippedDataAndToolsAreFoundByTheLayout)
{
    struct Case
    {
        const char* name;
        QStringList dataFolders;  // folders holding a Systems/ folder, relative to the root
        const char* exe;
        const char* shipped;
        const char* tools;
    };
    const Case cases[] = {
        {"data beside the program (build tree, portable copy)", {"app"}, "app/", "app/", "app/"},
        {"installed program", {"usr/share/kelvor"}, "usr/bin/", "usr/share/kelvor/", "usr/lib/kelvor/"},
        {"installed import tool",
         {"usr/share/kelvor"},
         "usr/lib/kelvor/",
         "usr/share/kelvor/",
         "usr/lib/kelvor/"},
        {"data beside wins over an installed copy",
         {"usr/bin", "usr/share/kelvor"},
         "usr/bin/",
         "usr/bin/",
         "usr/bin/"},
        {"bin folder without installed data", {}, "usr/bin/", "usr/bin/", "usr/bin/"},
        {"installed data next to a folder not named bin",
         {"usr/share/kelvor"},
         "usr/tools/",
         "usr/tools/",
         "usr/tools/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        const QString base = root.path() + u'/';
        QDir().mkpath(base + QString::fromLatin1(c.exe));
        for (const QString& folder : c.dataFolders)
            ASSERT_TRUE(QDir().mkpath(base + folder + QStringLiteral("/Systems")));
        const QString exe = base + QString::fromLatin1(c.exe);
        EXPECT_EQ(fe::ShippedFolderFor(exe), base + QString::fromLatin1(c.shipped));
        EXPECT_EQ(fe::ToolFolderFor(exe), base + QString::fromLatin1(c.tools));
    }
}

TEST(AppFolders, TestProgramsFindTheDataBesideThem)
{
    EXPECT_EQ(fe::GetShippedFolder(), fe::GetExeFolder());
    EXPECT_EQ(fe::GetToolFolder(), fe::GetExeFolder());
    EXPECT_EQ(fe::GetProjectStartFolder(), fe::GetExeFolder());
}
