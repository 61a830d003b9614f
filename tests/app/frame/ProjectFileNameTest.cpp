// A project is changed only in the file it was opened from: a project file whose extension is written in
// capitals, alone or beside the project of that name, is refused when the user opens it and no file changes;
// a project opened is named in the recent files and as the last project by the file its changes go into.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <map>

#include "FileBytes.h"
#include "PhotoFrameFixture.h"
#include "app/ProgramRun.h"
#include "fe/BackgroundRemoval.h"
#include "model/ProjectFile.h"

namespace {

// The main window shown and active, so that its keys reach its commands as a user's do.
void ShowActive(CMainFrame& frame)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
}

// What the program told (messages with an OK button alone; questions are left out).
QStringList Told(const app::ScriptedPrompts& prompts)
{
    QStringList texts;
    for (const auto& asked : prompts.asked())
        if (asked.kind == QStringLiteral("message") && asked.buttons == app::PromptButtons::Ok)
            texts.append(asked.text);
    return texts;
}

// The files below `folder` that are new, gone or changed since `before`.
QStringList ChangedFiles(const std::map<QString, QByteArray>& before, const QString& folder)
{
    fe::WaitForRemovals();
    const std::map<QString, QByteArray> after = FileContentsBelow(folder);
    QStringList changed;
    for (const auto& [path, bytes] : after) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != bytes)
            changed.append(path);
    }
    for (const auto& [path, bytes] : before)
        if (!after.count(path))
            changed.append(path + QStringLiteral(" (gone)"));
    return changed;
}

int PhotosIn(const QString& file)
{
    Project read;
    return LoadProject(read, file) == kProjectOk ? int(read.photos.photos.size()) : -1;
}

}  // namespace

TEST(ProjectFileName, AProjectFileWithItsExtensionInCapitalsIsRefusedAndNoFileChanges)
{
    const struct
    {
        const char* what;
        const char* opened;  // in the project folder P/, beside P.kvr2
        bool besideItsName;  // the project P.kvr2 stays beside it
    } cases[] = {
        {"alone", "P.KVR2", false},
        {"beside the project of its name", "P.KVR2", true},
        {"mixed case, beside the project of its name", "P.kVr2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoFrame f(2);
        ShowActive(*f.frame);
        const QString named = f.document.ProjectFilePath();
        const QString opened = f.document.GetProject().DataFolder() + QString::fromUtf8(c.opened);
        // The project to open holds both photos; the one of its name goes on with the second alone.
        ASSERT_TRUE(QFile::copy(named, opened));
        DeleteFirstPhotoByClicks(*f.frame, f.prompts);
        ASSERT_EQ(PhotosIn(named), 1);
        if (!c.besideItsName) {
            ASSERT_TRUE(QFile::remove(named));
        }
        fe::WaitForRemovals();
        const auto files = FileContentsBelow(f.temp.path());
        f.prompts.clear();

        OpenByKeys(*f.frame, f.prompts, opened);
        const QStringList told = Told(f.prompts);
        EXPECT_EQ(told.size(), 1);  // the refusal, naming the file
        EXPECT_TRUE(told.value(0).startsWith(QStringLiteral(
            "ファイル名が .kvr2 で終わっていないため、このプロジェクトファイルは開けません。")));
        EXPECT_TRUE(told.value(0).contains(QStringLiteral("「%1」").arg(opened)));
        EXPECT_TRUE(f.document.GetProject().name.isEmpty());
        EXPECT_FALSE(f.frame->Recent().Paths().contains(opened));
        EXPECT_NE(f.settings.lastProjectPath, opened);
        // What the user tries next changes nothing either: no project file, no photo is written or removed.
        DeleteFirstPhotoByClicks(*f.frame, f.prompts);
        EXPECT_EQ(ChangedFiles(files, f.temp.path()).join(u'\n').toStdString(), "");
        if (c.besideItsName) {
            EXPECT_EQ(PhotosIn(named), 1);
        }
    }
}

// Opened by the file dialog, or by the command line with a path relative to the current folder: the
// recent files' first entry and the last project are the file the project's changes go into, and that
// entry, chosen later from another folder, opens the project with the change.
TEST(ProjectFileName, TheRecentFilesAndTheLastProjectNameTheFileThatWasSaved)
{
    const struct
    {
        const char* what;
        bool commandLine;
    } cases[] = {{"the file dialog", false}, {"the command line, relative to the current folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoFrame made(2);
        const QString file = made.document.ProjectFilePath();
        made.frame.reset();
        Project other;
        ASSERT_EQ(other.CreateNew(QStringLiteral("other"), made.temp.path()), kProjectOk);

        QFile::remove(app::ProfilePath());
        app::ScriptedPrompts& prompts = made.prompts;
        prompts.clear();
        // The command line names the project as typed in the folder that holds the project's folder.
        const QString current = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(made.temp.path()));
        app::ProgramRun run(c.commandLine
                                ? QStringList{QStringLiteral("--no-splash"), QStringLiteral("P/P.kvr2")}
                                : QStringList{QStringLiteral("--no-splash")});
        QDir::setCurrent(current);
        ASSERT_FALSE(run.Refused());
        CMainFrame& frame = run.Frame();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        if (!c.commandLine) {
            OpenByKeys(frame, prompts, file);
        }
        ASSERT_EQ(run.Document().ProjectFilePath(), file);
        EXPECT_EQ(frame.Recent().Paths().value(0), file);
        EXPECT_EQ(run.Document().appSettings.lastProjectPath, file);
        DeleteFirstPhotoByClicks(frame, prompts);
        ASSERT_EQ(run.Document().GetProject().photos.photos.size(), 1u);

        frame.OpenProjectPath(other.ProjectFilePath());
        ASSERT_EQ(run.Document().ProjectFilePath(), other.ProjectFilePath());
        const qsizetype entry = frame.Recent().Paths().indexOf(file);
        ASSERT_GE(entry, 0) << frame.Recent().Paths().join(u' ').toStdString();
        frame.Action(app::kCmdRecentFirst + int(entry))->trigger();
        EXPECT_EQ(run.Document().ProjectFilePath(), file);
        EXPECT_EQ(run.Document().GetProject().photos.photos.size(), 1u);
        EXPECT_EQ(Told(prompts).join(u'\n').toStdString(), "");
    }
}
