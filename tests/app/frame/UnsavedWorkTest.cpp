// Changes the project file could not take are never dropped without a word: closing the window or
// opening another project first saves again, and asks when that still fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "PhotoFrameFixture.h"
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
