// Changes the project file could not take are never dropped without a word: closing the window or
// opening another project first saves again, and asks when that still fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <vector>

#include "PhotoFrameFixture.h"
#include "ReadOnlyFolder.h"
#include "model/ProjectFile.h"

TEST(UnsavedWork, LeavingTheProjectAsksWhileItsChangesCannotBeSaved)
{
    struct Case
    {
        const char* what;
        std::function<bool(PhotoFrame&, const QString& other)> leave;  // true: the project was left
        QString question;
    };
    const Case cases[] = {
        {"the window is closed", [](PhotoFrame& f, const QString&) { return f.frame->close(); },
         QStringLiteral("終了しますか？")},
        {"another project is opened",
         [](PhotoFrame& f, const QString& other) {
             f.frame->OpenProjectPath(other);
             return f.document.ProjectFilePath() == other;
         },
         QStringLiteral("プロジェクトを切り替えますか？")},
        {"another project is opened from the recent files",
         [](PhotoFrame& f, const QString& other) {
             const qsizetype index = f.frame->Recent().Paths().indexOf(other);
             EXPECT_GE(index, 0);
             f.frame->Action(app::kCmdRecentFirst + int(index))->trigger();
             return f.document.ProjectFilePath() == other;
         },
         QStringLiteral("プロジェクトを切り替えますか？")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PhotoFrame f(1);
        Project another;
        ASSERT_EQ(another.CreateNew(QStringLiteral("別現場"), f.temp.path() + QStringLiteral("/")), kProjectOk);
        const QString other = another.ProjectFilePath();
        // The other project was open before this one: it stands in the recent files.
        const QString own = f.document.ProjectFilePath();
        f.frame->OpenProjectPath(other);
        f.frame->OpenProjectPath(own);
        ASSERT_EQ(f.document.ProjectFilePath(), own);
        f.prompts.clear();
        f.frame->show();
        f.BlockProjectFile();
        (void)f.document.Change(ProjectChange::Photos, [](Project& project) {
            project.photos.photos[0].date = QStringLiteral("2024/01/02");
            return true;
        });
        ASSERT_EQ(f.prompts.asked().size(), 1u);  // the failed save, told

        // Still failing: asked, and "No" keeps the project.
        f.prompts.QueueAnswer(app::PromptAnswer::No);
        EXPECT_FALSE(c.leave(f, other));
        ASSERT_EQ(f.prompts.asked().size(), 2u);
        EXPECT_EQ(f.prompts.asked()[1].buttons, app::PromptButtons::YesNo);
        EXPECT_TRUE(f.prompts.asked()[1].text.endsWith(c.question)) << f.prompts.asked()[1].text.toStdString();
        EXPECT_TRUE(f.frame->isVisible());
        EXPECT_EQ(f.document.GetProject().photos.photos[0].date, QStringLiteral("2024/01/02"));

        // Writable again: saved on the way out, nothing asked.
        const QString file = f.document.GetProject().ProjectFilePath();
        ASSERT_TRUE(QDir(file).removeRecursively());
        EXPECT_TRUE(c.leave(f, other));
        EXPECT_EQ(f.prompts.asked().size(), 2u);
        Project onDisk;
        ASSERT_EQ(LoadProject(onDisk, file), kProjectOk);
        EXPECT_EQ(onDisk.photos.photos[0].date, QStringLiteral("2024/01/02"));
    }
}

// While the project's changes are not in its file the window's title says so, until a save succeeds.
TEST(UnsavedWork, TheTitleMarksTheProjectUnsavedWhileSavesFail)
{
    PhotoFrame f(1);
    const QString saved = f.frame->windowTitle();
    EXPECT_FALSE(saved.contains(QStringLiteral("未保存")));
    f.BlockProjectFile();
    (void)f.document.Change(ProjectChange::Photos, [](Project& project) {
        project.photos.photos[0].date = QStringLiteral("2024/01/02");
        return true;
    });
    EXPECT_EQ(f.frame->windowTitle(), saved + QStringLiteral("（未保存）"));

    ASSERT_TRUE(QDir(f.document.GetProject().ProjectFilePath()).removeRecursively());
    f.frame->RunCommand(app::kCmdFileSave);
    EXPECT_EQ(f.frame->windowTitle(), saved);
}

// A project opened in a folder the user may not write opens without a word; the first change says once that
// the project cannot be saved there and why, and the title marks it unsaved; later changes say nothing more.
// Once the folder is writable a change is saved and the mark goes; the first failure after that is told
// again. Leaving the project with changes its file lacks still asks.
TEST(UnsavedWork, AProjectInAFolderItMayNotWriteTellsOnceThatItCannotBeSaved)
{
    PhotoFrame f(6);
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.frame.get()));
    const QString file = f.document.ProjectFilePath();
    ReadOnlyFolder folder(f.document.GetProject().DataFolder());
    if (!folder.Holds())
        GTEST_SKIP() << "this test's thread may still write into a folder without write permission";
    OpenByKeys(*f.frame, f.prompts, file);
    ASSERT_EQ(f.document.ProjectFilePath(), file);
    ASSERT_EQ(f.prompts.asked().size(), 1u);  // the file dialog alone
    const QString title = f.frame->windowTitle();
    const QString unsaved = title + QStringLiteral("（未保存）");
    const QString cannotSave =
        QStringLiteral("プロジェクトファイルに保存できません\nアクセスする権限がありません。");

    struct Step
    {
        const char* what;
        bool writable;
        size_t toldSoFar;  // messages after the file dialog
        bool unsavedAfter;
    };
    const Step steps[] = {
        {"the first change", false, 1, true},
        {"a second change", false, 1, true},
        {"a third change", false, 1, true},
        {"a change once the folder is writable", true, 1, false},
        {"a change in the folder read-only again", false, 2, true},
        {"one more change", false, 2, true},
    };
    size_t photos = f.document.GetProject().photos.photos.size();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        folder.SetWritable(step.writable);
        DeleteFirstPhotoByClicks(*f.frame, f.prompts);
        ASSERT_EQ(f.document.GetProject().photos.photos.size(), --photos);
        std::vector<app::ScriptedPrompts::Asked> told;
        for (const auto& asked : f.prompts.asked())
            if (asked.kind == QStringLiteral("message") && asked.buttons == app::PromptButtons::Ok)
                told.push_back(asked);
        ASSERT_EQ(told.size(), step.toldSoFar);
        EXPECT_TRUE(told.back().text.startsWith(cannotSave)) << told.back().text.toStdString();
        EXPECT_TRUE(told.back().text.contains(QDir::toNativeSeparators(file)));
        EXPECT_FALSE(told.back().text.contains(QStringLiteral("開けません")));
        EXPECT_EQ(f.frame->windowTitle(), step.unsavedAfter ? unsaved : title);
        EXPECT_EQ(f.document.HasUnsavedChanges(), step.unsavedAfter);
    }
    // Opening another project asks first, before its file is asked for; No keeps this one with its changes.
    f.prompts.clear();
    f.prompts.QueueAnswer(app::PromptAnswer::No);
    QTest::keyClick(f.frame.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(f.prompts.asked().size(), 1u);
    EXPECT_EQ(f.prompts.asked()[0].buttons, app::PromptButtons::YesNo);
    EXPECT_TRUE(f.prompts.asked()[0].text.startsWith(cannotSave)) << f.prompts.asked()[0].text.toStdString();
    EXPECT_EQ(f.document.ProjectFilePath(), file);
    EXPECT_EQ(f.document.GetProject().photos.photos.size(), photos);
}
