#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include "TempFolder.h"
#include "WritableFolderScope.h"
#include "app/ProgramRun.h"
#include "app/ScriptedPrompts.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/SingleInstance.h"
#include "fe/AppFolders.h"
#include "fe/BackgroundRemoval.h"
#include "model/AppSettings.h"

// A start whose writable folder cannot be made, or whose lock file cannot be made, says so and names the
// folder or the file; only a lock held by a running program is told as a running program. Nothing of the
// program is built in any of these starts.
TEST(ProgramRun, AStartThatCannotMakeItsFolderOrLockNamesItAndOnlyARunningProgramIsTold)
{
    TempFolder temp;
    QFile file(temp.file("a file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir().mkpath(temp.file("lock in the way/kelvor.lock")));
    ASSERT_TRUE(QDir().mkpath(temp.file("held")));
    const QString folderText = QStringLiteral(
        "設定やキャッシュを保存するフォルダを作成できないか、書き込めないため、"
        "ケルヴォルを起動できません。\n\n%1\n\n"
        "作成できるか、書き込めるかを確かめてください。");
    const QString lockText = QStringLiteral(
        "起動を管理するファイルを作成できないため、ケルヴォルを起動できません。"
        "\n\n%1\n\n書き込めるか、同じ名前のフォルダなどがないかを"
        "確かめてください。");
    // Past the first sentence of a refused second start, the box wraps the lines: no line breaks inside a
    // paragraph, no blanks padding the product's name.
    const auto wrapsItsOwnLines = [](QString text) {
        text.remove(app::SingleInstance::RefusedText());
        for (const QString& paragraph : text.split(QStringLiteral("\n\n")))
            if (paragraph.contains(u'\n'))
                return false;
        return !text.contains(QStringLiteral(" ケルヴォル")) && !text.contains(QStringLiteral("ケルヴォル "));
    };
    struct Case
    {
        const char* name;
        QString folder;
        QString text;
    };
    const Case cases[] = {
        {"the folder lies below a file", temp.file("a file/kelvor"),
         folderText.arg(temp.file("a file/kelvor/"))},
        {"the folder is a file", temp.file("a file"), folderText.arg(temp.file("a file/"))},
        {"a folder in the lock file's place", temp.file("lock in the way"),
         lockText.arg(temp.file("lock in the way/kelvor.lock"))},
        {"a FIFO in the lock file's place", temp.file("fifo"), lockText.arg(temp.file("fifo/kelvor.lock"))},
        {"a link to /dev/zero in the lock file's place", temp.file("zero"),
         lockText.arg(temp.file("zero/kelvor.lock"))},
        {"a hard link to a user's file in the lock file's place", temp.file("hard"),
         lockText.arg(temp.file("hard/kelvor.lock"))},
        {"a symbolic link to a user's file in the lock file's place", temp.file("symbolic"),
         lockText.arg(temp.file("symbolic/kelvor.lock"))},
        {"another program holds the lock", temp.file("held"), QString()},
    };
    ASSERT_TRUE(QDir().mkpath(temp.file("fifo")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(temp.file("fifo/kelvor.lock")).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(temp.file("zero")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), temp.file("zero/kelvor.lock")));
    // A user's file that the lock's name leads to, by a second name or by a link: never written into.
    const QByteArray userBytes = "工程写真の整理メモ\n";
    const QString userFile = temp.file("notes.txt");
    {
        QFile notes(userFile);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        ASSERT_EQ(notes.write(userBytes), userBytes.size());
    }
    ASSERT_TRUE(QDir().mkpath(temp.file("hard")));
    ASSERT_EQ(
        ::link(QFile::encodeName(userFile).constData(), QFile::encodeName(temp.file("hard/kelvor.lock"))), 0);
    // The link leads to a file of its own, with one name, so that nothing but the link keeps it from the
    // lock.
    const QString linkedFile = temp.file("plan.txt");
    {
        QFile plan(linkedFile);
        ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
        ASSERT_EQ(plan.write(userBytes), userBytes.size());
    }
    ASSERT_TRUE(QDir().mkpath(temp.file("symbolic")));
    ASSERT_TRUE(QFile::link(linkedFile, temp.file("symbolic/kelvor.lock")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritableFolderScope scope(c.folder);
        app::SingleInstance first;
        const bool held = c.text.isEmpty();
        // The lock itself says which: held by another program, or no lock to be made.
        ASSERT_EQ(first.Acquire(),
                  held ? app::SingleInstance::Result::Acquired : app::SingleInstance::Result::Unmade);
        app::ScriptedPrompts prompts;
        app::ProgramRun run({});
        EXPECT_TRUE(run.Refused());
        ASSERT_EQ(prompts.asked().size(), 1u);
        const QString expected = held ? app::SingleInstance::RunningText() : c.text;
        EXPECT_EQ(prompts.asked()[0].text.toStdString(), expected.toStdString());
        EXPECT_TRUE(wrapsItsOwnLines(prompts.asked()[0].text));
    }
    for (const QString& kept : {userFile, linkedFile}) {
        QFile notes(kept);
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), userBytes) << kept.toStdString();
    }
    EXPECT_TRUE(QFileInfo(temp.file("symbolic/kelvor.lock")).isSymLink());
    EXPECT_EQ(QFileInfo(temp.file("hard/kelvor.lock")).size(), userBytes.size());
    // A running program is told with the sentence of old, the lock file's path and that a program that
    // ended abnormally may still hold it.
    WritableFolderScope scope(temp.file("held"));
    EXPECT_EQ(app::SingleInstance::RunningText().toStdString(),
              (app::SingleInstance::RefusedText() + "\n\n" + temp.file("held/kelvor.lock") +
               "\n\nケルヴォルの画面が見当たらないときは、正しく終了できなかったケルヴォルが残り、"
               "このファイルを使い続けているかもしれません。そのプログラムを終了させてから、"
               "もう一度起動してください。")
                  .toStdString());
}

// A lock file nobody holds is no running program, whatever it says: one left by a program that crashed
// under another machine's name (a shared home folder, a renamed machine, a container), or naming a process
// that runs here. The program starts, holds the lock for its life, and a second start is refused.
TEST(ProgramRun, ALockFileNobodyHoldsLetsTheProgramStart)
{
    struct Case
    {
        const char* name;
        QByteArray text;
    };
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    const Case cases[] = {
        {"another machine's program", "4242\nkelvor\nsite-office-pc\n"},
        {"this process under another machine's name", self + "\nkelvor\nanother-host\n"},
        {"a live process of this machine", "1\nkelvor\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        WritableFolderScope scope(temp.path());
        QFile lock(app::SingleInstance::LockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        ASSERT_EQ(lock.write(c.text), c.text.size());
        lock.close();
        app::ScriptedPrompts prompts;
        {
            app::ProgramRun run({QStringLiteral("--no-splash")});
            EXPECT_FALSE(run.Refused());
            EXPECT_TRUE(prompts.asked().empty());
            QFile written(app::SingleInstance::LockPath());
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_TRUE(written.readAll().startsWith(self + "\n"));
            app::SingleInstance second;
            EXPECT_EQ(second.Acquire(), app::SingleInstance::Result::Running);
        }
        // The lock ends with the run: the next start takes it.
        app::SingleInstance next;
        EXPECT_EQ(next.Acquire(), app::SingleInstance::Result::Acquired);
    }
}

// Picture folders left by runs that were killed before their outputs ended are removed at the next start,
// once it holds the lock: not while another program runs (its output may be using one), and nothing but
// the program's own folders (not a link of that name, nor what it leads to, nor a user's folder).
TEST(ProgramRun, AStartHoldingTheLockSweepsThePictureFoldersOfKilledRuns)
{
    TempFolder temp;
    const QString writable = temp.file("kelvor");
    ASSERT_TRUE(QDir().mkpath(writable));
    QStringList stale;
    for (int k = 0; k < 2; ++k) {
        // Made as an output makes its folder; a killed run never removes it.
        QTemporaryDir left(writable + "/imgcache-XXXXXX");
        ASSERT_TRUE(left.isValid());
        left.setAutoRemove(false);
        stale << left.path();
        ASSERT_TRUE(QDir().mkpath(left.path() + "/deep"));
        for (const QString& name : {QStringLiteral("img0.jpg"), QStringLiteral("deep/img1.png")}) {
            QFile file(left.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    const QStringList kept = {temp.file("outside/p000001.jpg"), writable + "/imgcache-notes/memo.txt",
                              writable + "/imgcache-Ab12/img0.jpg"};
    for (const QString& path : kept) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(temp.file("outside"), writable + "/imgcache-Lnk123"));
    WritableFolderScope scope(writable);

    {
        app::SingleInstance running;
        ASSERT_EQ(running.Acquire(), app::SingleInstance::Result::Acquired);
        app::ScriptedPrompts prompts;
        app::ProgramRun refused({});
        ASSERT_TRUE(refused.Refused());
        fe::WaitForRemovals();
        for (const QString& folder : stale)
            EXPECT_TRUE(QFileInfo::exists(folder + "/deep/img1.png")) << folder.toStdString();
    }

    app::ScriptedPrompts prompts;
    {
        app::ProgramRun run({});
        ASSERT_FALSE(run.Refused());
        fe::WaitForRemovals();
        for (const QString& folder : stale)
            EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
        for (const QString& path : kept)
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo(writable + "/imgcache-Lnk123").isSymLink());
        run.Finish();
    }
    EXPECT_TRUE(prompts.asked().empty());
}

// A start whose settings files are damaged, each 3 GB of nothing (a broken disk, a runaway sync tool), or a
// FIFO: each is set aside under a name of its own beside it before anything reads it, the user is told
// which and where it went, and the program starts on its defaults (the built-in map sites among them).
TEST(ProgramRun, AStartSetsAsideEachDamagedSettingsFileAndTellsWhere)
{
    TempFolder temp;
    const QString writable = temp.file("kelvor/");
    ASSERT_TRUE(QDir().mkpath(writable));
    WritableFolderScope scope(writable);
    constexpr qint64 kHugeBytes = 3LL * 1024 * 1024 * 1024;
    const QStringList huge = {"setting.bin", "MarkSetting.bin", "TileSiteList.txt", "CommentTemplate.txt",
                              "profile.ini"};
    for (const QString& name : huge) {
        QFile file(writable + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(kHugeBytes)) << name.toStdString();
    }
    ASSERT_EQ(::mkfifo(QFile::encodeName(writable + "QtProject.conf").constData(), 0600), 0);

    app::ScriptedPrompts prompts;
    {
        app::ProgramRun run({QStringLiteral("--no-splash")});
        ASSERT_FALSE(run.Refused());
        EXPECT_EQ(run.Document().appSettings.tileSites, AppSettings::BuiltInBaseMaps());
        run.Finish();
    }
    ASSERT_EQ(prompts.asked().size(), 1u);
    const QString told = prompts.asked()[0].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("設定ファイルが壊れているため、既定の設定で起動します。")))
        << told.toStdString();
    for (const QString& name : huge + QStringList{"QtProject.conf"}) {
        SCOPED_TRACE(name.toStdString());
        const QStringList aside =
            QDir(writable).entryList({name + ".damaged-*"}, QDir::AllEntries | QDir::System);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(told.contains(writable + name + "\n")) << told.toStdString();
        EXPECT_TRUE(told.contains(writable + aside[0])) << told.toStdString();
        const QFileInfo kept(writable + aside[0]);
        if (name == "QtProject.conf")
            EXPECT_FALSE(kept.isFile());
        else
            EXPECT_EQ(kept.size(), kHugeBytes);
    }
    EXPECT_TRUE(told.contains(QStringLiteral("大きすぎます")));
    EXPECT_TRUE(told.contains(QStringLiteral("通常のファイルではありません。")));
}
