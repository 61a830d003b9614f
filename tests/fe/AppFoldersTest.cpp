#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <iterator>
#include <pwd.h>
#include <unistd.h>
#include <utility>
#include <vector>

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

namespace {

// Run in a child process of this test program (the parent sets KELVOR_FOLDERS_CHILD). Each argument after
// the filter is one case: lines "name<TAB>value" changing the environment (an empty value unsets the
// variable, "=" sets it empty). For each case in turn the child puts back the environment it started with,
// makes the case's changes, and prints "case", the home folder and the user's data folder it finds, then
// HOME after SettleHomeVariable, one per line. One child serves all cases: a start of this sanitised Qt
// program costs far more than what a case checks.
constexpr char kChildVariable[] = "KELVOR_FOLDERS_CHILD";

using EnvironmentChanges = std::vector<std::pair<QString, QString>>;

struct ChildFolders
{
    QString home;
    QString data;
    QString homeVariable;
};

// Runs the child with the cases' environments in the working folder; one result a case, in their order.
std::vector<ChildFolders> RunChild(const std::vector<EnvironmentChanges>& cases, const QString& workingFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    QStringList arguments{QStringLiteral("--gtest_filter=AppFoldersChild.PrintsTheFolders")};
    for (const EnvironmentChanges& changes : cases) {
        QStringList lines;
        for (const auto& [name, value] : changes)
            lines << name + u'\t' + value;
        arguments << lines.join(u'\n');
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(workingFolder);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    EXPECT_TRUE(child.waitForFinished(-1));
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    std::vector<ChildFolders> results;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
        if (line == QStringLiteral("case"))
            results.emplace_back();
        else if (results.empty())
            continue;
        else if (line.startsWith(QStringLiteral("home=")))
            results.back().home = line.mid(5);
        else if (line.startsWith(QStringLiteral("data=")))
            results.back().data = line.mid(5);
        else if (line.startsWith(QStringLiteral("HOME=")))
            results.back().homeVariable = line.mid(5);
    }
    return results;
}

QString AccountHome()
{
    const passwd* entry = getpwuid(getuid());
    return entry ? QDir::cleanPath(QFile::decodeName(entry->pw_dir)) : QString();
}

}  // namespace

TEST(AppFoldersChild, PrintsTheFolders)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "run by AppFolders.HomeComesFromTheAccountWhenHomeIsUnsetOrRelative";
    const QProcessEnvironment atStart = QProcessEnvironment::systemEnvironment();
    const QStringList cases = QCoreApplication::arguments().mid(1);
    // Every variable any case changes, and HOME, which SettleHomeVariable may change.
    QStringList changed{QStringLiteral("HOME")};
    for (const QString& changes : cases) {
        for (const QString& line : changes.split(u'\n'))
            changed << line.section(u'\t', 0, 0);
    }
    changed.removeDuplicates();
    for (const QString& changes : cases) {
        const QStringList lines = changes.split(u'\n');
        // Each case starts from the environment the child was started with.
        for (const QString& name : changed) {
            if (atStart.contains(name))
                qputenv(qPrintable(name), atStart.value(name).toUtf8());
            else
                qunsetenv(qPrintable(name));
        }
        for (const QString& line : lines) {
            const QString name = line.section(u'\t', 0, 0);
            const QString value = line.section(u'\t', 1);
            if (value.isEmpty())
                qunsetenv(qPrintable(name));
            else
                qputenv(qPrintable(name), value == QStringLiteral("=") ? QByteArray() : value.toUtf8());
        }
        std::printf("case\nhome=%s\ndata=%s\n", qUtf8Printable(fe::HomeFolder()),
                    qUtf8Printable(fe::UserDataFolder()));
        fe::SettleHomeVariable();
        std::printf("HOME=%s\n", qgetenv("HOME").constData());
    }
}

// An unset, empty or relative HOME puts the program's folder below the account's home, never at the root
// of the file system or below the folder the program was started in; a relative XDG_DATA_HOME is ignored.
// The folder is named for the program whichever program asks (this one is fe_tests).
TEST(AppFolders, HomeComesFromTheAccountWhenHomeIsUnsetOrRelative)
{
    const QString account = AccountHome();
    ASSERT_FALSE(account.isEmpty());
    TempFolder started;
    TempFolder home;
    struct Case
    {
        const char* name;
        EnvironmentChanges changes;
        QString home;
        QString data;
    };
    const QString accountData = account + QStringLiteral("/.local/share/kelvor/");
    const Case cases[] = {
        {"HOME unset", {{"HOME", ""}, {"XDG_DATA_HOME", ""}}, account, accountData},
        {"HOME empty", {{"HOME", "="}, {"XDG_DATA_HOME", ""}}, account, accountData},
        {"HOME relative", {{"HOME", "relative/home"}, {"XDG_DATA_HOME", ""}}, account, accountData},
        {"HOME a dot", {{"HOME", "."}, {"XDG_DATA_HOME", ""}}, account, accountData},
        {"HOME absolute", {{"HOME", home.path() + "/"}, {"XDG_DATA_HOME", ""}}, home.path(),
         home.path() + QStringLiteral("/.local/share/kelvor/")},
        {"XDG_DATA_HOME relative", {{"HOME", home.path()}, {"XDG_DATA_HOME", "data"}}, home.path(),
         home.path() + QStringLiteral("/.local/share/kelvor/")},
        {"XDG_DATA_HOME absolute", {{"HOME", ""}, {"XDG_DATA_HOME", started.path() + "/data"}}, account,
         started.path() + QStringLiteral("/data/kelvor/")},
    };
    std::vector<EnvironmentChanges> changes;
    for (const Case& c : cases)
        changes.push_back(c.changes);
    const std::vector<ChildFolders> results = RunChild(changes, started.path());
    ASSERT_EQ(results.size(), std::size(cases));
    for (size_t i = 0; i < results.size(); ++i) {
        const Case& c = cases[i];
        const ChildFolders& folders = results[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(folders.home.toStdString(), c.home.toStdString());
        EXPECT_EQ(folders.data.toStdString(), c.data.toStdString());
        // Qt and the programs started from the program see the same home.
        EXPECT_EQ(QDir::cleanPath(folders.homeVariable).toStdString(), c.home.toStdString());
    }
}
