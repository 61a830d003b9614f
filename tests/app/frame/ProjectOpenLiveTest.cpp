// A project opened through the frame is read on a worker while the window answers: while the read is held
// at the gate the window's thread handles a timer and the user's clicks and keys, every command is greyed
// and refused, the open project stays whole and in use, and the window cannot be closed; what opens equals
// what a read on the window's thread gives. A キャンセル pressed in the read's progress window, or a file
// that cannot be read, leaves the project file open before untouched.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>

#include "../progress/ProgressWindowWatch.h"
#include "../progress/WindowAnswersGate.h"
#include "FileBytes.h"
#include "LargeProject.h"
#include "OpeningFrame.h"
#include "RealMessages.h"
#include "SettleEvents.h"
#include "TempFolder.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCellDelegate.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/Profile.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/progress/SubProgressDlg.h"
#include "model/AppSettings.h"
#include "model/ProjectFileWriter.h"

namespace {

using progress_watch::VisibleProgress;

constexpr int kHangMs = 120000;  // only a hang waits this long

// The bytes of the project as the writer writes them.
QByteArray Written(const Project& project, const QString& path)
{
    if (WriteProjectFile(project, path) != kProjectOk)
        return QByteArray();
    return ReadAll(path);
}

TEST(ProjectOpenLive, TheWindowAnswersWhileAProjectIsReadAndTheOpenedProjectIsTheFilesWhole)
{
    OpeningFrame f;
    app::CSpread7U& grid = *f.frame->PhotoListPane().Grid();
    int saves = 0;
    f.frame->SetCommandHandler(app::kCmdFileNew, [&saves] { ++saves; });
    int heldTicks = 0;
    f.OpenHeld(f.large, [&] {
        // Turns of the window's own timer while the read waits, until its progress window shows (it shows
        // after a moment, which a fast build may not have reached yet; the bound is one only a hang meets),
        // then the user's input.
        if (++heldTicks < 3 || (!VisibleProgress() && heldTicks < 4000))
            return false;
        const Project& open = f.document.GetProject();
        EXPECT_EQ(f.document.ProjectFilePath(), f.before);
        EXPECT_EQ(open.photos.photos.size(), 12u);
        EXPECT_TRUE(f.document.IsBusy());
        f.frame->UpdateCommandStates();
        for (int id : {app::kCmdFileOpen, app::kCmdFileNew})
            EXPECT_FALSE(f.frame->Action(id)->isEnabled()) << id;
        QTest::keyClick(f.frame.get(), Qt::Key_N, Qt::ControlModifier);
        // A click on a photo's row selects nothing while the project is being replaced.
        const QModelIndex cell = grid.model()->index(2, app::kColShotTime - 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(cell).center());
        EXPECT_TRUE(open.photos.SelectedIds().empty());
        EXPECT_FALSE(f.frame->close());
        EXPECT_TRUE(f.frame->isVisible());
        CSubProgressDlg* progress = VisibleProgress();
        EXPECT_NE(progress, nullptr);
        if (progress) {
            EXPECT_EQ(progress->windowTitle(), QStringLiteral("プロジェクト読込み中"));
            EXPECT_TRUE(progress->cancelButton()->isEnabled());
        }
        return true;
    });
    EXPECT_EQ(saves, 0);
    ExpectTheWindowAnsweredEachStep(f.gate, 2);
    EXPECT_EQ(VisibleProgress(), nullptr);
    ASSERT_EQ(f.document.ProjectFilePath(), f.large);
    EXPECT_TRUE(f.prompts.asked().size() == 1u) << "only the file dialog";
    EXPECT_TRUE(f.frame->windowTitle().contains(QStringLiteral("large")));
    // The opened project heads the recent files, the one open before next.
    EXPECT_EQ(f.frame->Recent().Paths(), QStringList({QDir::cleanPath(f.large), QDir::cleanPath(f.before)}));

    // What opened is what a read on the window's thread gives, record for record.
    const ProjectRead here = ReadProjectHere(f.large);
    ASSERT_EQ(here.code, kProjectOk);
    const Project& opened = f.document.GetProject();
    EXPECT_EQ(opened.name, here.project.name);
    EXPECT_EQ(opened.folder, here.project.folder);
    EXPECT_EQ(opened.photos.photos.size(), 600u);
    const QByteArray expected = Written(here.project, f.temp.file("here.kvr2"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(Written(opened, f.temp.file("opened.kvr2")), expected);
    // The window takes commands again.
    f.frame->UpdateCommandStates();
    EXPECT_TRUE(f.frame->Action(app::kCmdFileOpen)->isEnabled());
}

// The rows of the photo list the grid shows now.
std::vector<int> RowsInView(app::CSpread7U& grid)
{
    std::vector<int> rows;
    for (int row = 0; row < grid.model()->rowCount(); ++row)
        if (grid.visualRect(grid.model()->index(row, 0)).intersects(grid.viewport()->rect()))
            rows.push_back(row + 1);
    return rows;
}

// The picture the row's thumbnail cell shows; null for none.
QImage ThumbnailShown(app::CSpread7U& grid, int row)
{
    const QVariant picture =
        grid.model()->index(row - 1, app::kColThumbnail - 1).data(app::kSpreadPictureRole);
    return picture.isValid() ? picture.value<QPixmap>().toImage().convertToFormat(QImage::Format_RGB32)
                             : QImage();
}

// Lets the window's events through until every row in view shows a thumbnail; only a hang takes the bound.
bool UntilTheRowsInViewShowThumbnails(app::CSpread7U& grid)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const std::vector<int> rows = RowsInView(grid);
        if (!rows.empty() && std::all_of(rows.begin(), rows.end(),
                                         [&grid](int row) { return !ThumbnailShown(grid, row).isNull(); }))
            return true;
        if (waited.elapsed() > kHangMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The thumbnails are read off the window's thread once the project is open: the rows in view show each its
// own photo's small thumbnail as they arrive, after the open and after a scroll, and the rows out of view
// hold none.
TEST(ProjectOpenLive, TheRowsInViewShowTheirOwnThumbnailsOnceOpenAndAfterAScroll)
{
    OpeningFrame f;
    large_project::Shape shape;
    shape.photoFiles = false;
    shape.thumbnails[0] = shape.thumbnails[1] = false;
    shape.photos = 300;
    shape.maps = 2;
    const QString pictured = large_project::Write(f.temp.path(), QStringLiteral("pictured"), shape);
    ASSERT_FALSE(pictured.isEmpty());
    f.frame->OpenProjectPath(pictured);
    ASSERT_EQ(f.document.ProjectFilePath(), pictured);
    app::CSpread7U& grid = *f.frame->PhotoListPane().Grid();
    const Project& project = f.document.GetProject();
    const auto expectOwnThumbnails = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_TRUE(UntilTheRowsInViewShowThumbnails(grid));
        const std::vector<int> shown = RowsInView(grid);
        for (int row : shown) {
            const QImage own(project.ThumbFolderS() + project.photos.photos[size_t(row - 1)].FileName());
            ASSERT_FALSE(own.isNull());
            EXPECT_EQ(ThumbnailShown(grid, row), own.convertToFormat(QImage::Format_RGB32)) << "row " << row;
        }
        for (int row : {1, grid.Rows()}) {
            if (row < shown.front() || row > shown.back() + 1) {
                EXPECT_TRUE(ThumbnailShown(grid, row).isNull()) << "row " << row << " out of view";
            }
        }
    };
    expectOwnThumbnails("opened");
    QScrollBar& bar = *grid.verticalScrollBar();
    QTest::keyClick(&bar, Qt::Key_End);
    ASSERT_GT(RowsInView(grid).front(), 1);
    expectOwnThumbnails("scrolled to the end");
}

TEST(ProjectOpenLive, ACancelledOrFailedOpenLeavesTheProjectOpenBeforeUntouched)
{
    struct Case
    {
        const char* what;
        int cancelledAt;  // キャンセル in the read's progress window at this asking; 0: the file is damaged
        int askedInAll;  // how often the cancelled run asked: it went no further than the キャンセル
        bool keepsTheProject;  // the project open before stays open (a failure goes to the empty project)
    };
    const Case cases[] = {
        {"cancelled before the file is read", 1, 1, true},
        // The file holds four maps: the read is held before its second one, and asks once more as it ends.
        {"cancelled between the maps read", 3, 4, true},
        {"the file cannot be read", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpeningFrame f;
        const QByteArray beforeBytes = ReadAll(f.before);
        const QString title = f.frame->windowTitle();
        const bool cancel = c.cancelledAt > 0;
        if (!cancel) {
            // The header holds, the records end half-way.
            QByteArray bytes = ReadAll(f.large);
            bytes.truncate(bytes.size() / 2);
            WriteAll(f.large, bytes);
        }
        f.OpenHeld(
            f.large,
            [&] {
                CSubProgressDlg* progress = VisibleProgress();
                if (!progress)
                    return false;
                if (cancel)
                    QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
                return true;
            },
            c.cancelledAt);
        EXPECT_EQ(f.gate.CancelReachedTheHeldRun(), cancel);
        if (cancel) {
            EXPECT_EQ(f.gate.Asked(), c.askedInAll);
        }
        EXPECT_EQ(VisibleProgress(), nullptr);
        // Only a project that opened goes into the recent files.
        EXPECT_EQ(f.frame->Recent().Paths(), QStringList({QDir::cleanPath(f.before)}));
        if (c.keepsTheProject) {
            EXPECT_TRUE(f.prompts.asked().size() == 1u) << "only the file dialog";
            EXPECT_EQ(f.document.ProjectFilePath(), f.before);
            EXPECT_EQ(f.document.GetProject().photos.photos.size(), 12u);
            EXPECT_EQ(f.frame->windowTitle(), title);
            EXPECT_EQ(f.frame->PhotoListPane().Grid()->Rows(), 12);
        } else {
            // Told as a read on the window's thread fails.
            const ProjectRead here = ReadProjectHere(f.large);
            ASSERT_NE(here.code, kProjectOk);
            ASSERT_EQ(f.prompts.asked().size(), 2u);
            EXPECT_EQ(f.prompts.asked()[1].text, ProjectErrorText(here.code));
            EXPECT_TRUE(f.document.ProjectFilePath().isEmpty());
        }
        // The file of the project open before is as it was, and opens whole.
        EXPECT_EQ(ReadAll(f.before), beforeBytes);
        f.frame->OpenProjectPath(f.before);
        EXPECT_EQ(f.document.ProjectFilePath(), f.before);
        EXPECT_EQ(f.document.GetProject().photos.photos.size(), 12u);
    }
}

// What the document holds at each message, beside what its notices last announced: a follower that looks
// at the project while a message waits for the user must find the project it was told of.
class ProjectAtEachMessage final : public FilesFromScript
{
public:
    ProjectAtEachMessage(app::ScriptedPrompts& script, const CTavrelDoc& document)
        : FilesFromScript(script), m_document(document), m_announced(Now())
    {
        QObject::connect(&document, &CTavrelDoc::ProjectChanged, &m_context,
                         [this](const ProjectNotice&) { m_announced = Now(); });
    }
    app::PromptAnswer Message(QWidget* parent, const QString& text, const QString& caption,
                              app::PromptIcon icon, app::PromptButtons buttons) override
    {
        EXPECT_EQ(Now(), m_announced)
            << "the project changed untold while this was asked: " << text.toStdString();
        return script.Message(parent, text, caption, icon, buttons);
    }

private:
    // The file and the photo count of the document's project now.
    std::pair<QString, size_t> Now() const
    {
        return {m_document.ProjectFilePath(), m_document.GetProject().photos.photos.size()};
    }

    const CTavrelDoc& m_document;
    std::pair<QString, size_t> m_announced;
    QObject m_context;
};

TEST(ProjectOpenLive, AFailedReadIsToldWhileTheOpenProjectIsStillTheOneAnnounced)
{
    OpeningFrame f;
    // The header holds, the records end half-way: the read fails on the worker.
    QByteArray bytes = ReadAll(f.large);
    bytes.truncate(bytes.size() / 2);
    WriteAll(f.large, bytes);
    const ProjectRead here = ReadProjectHere(f.large);
    ASSERT_NE(here.code, kProjectOk);
    {
        ProjectAtEachMessage watch(f.prompts, f.document);
        f.OpenHeld(f.large, [] { return true; });
    }
    ASSERT_EQ(f.prompts.asked().size(), 2u);
    EXPECT_EQ(f.prompts.asked()[1].text, ProjectErrorText(here.code));
    // The failed open leaves the empty project, told by its notice, and the lists follow it.
    SettleEvents();
    EXPECT_TRUE(f.document.ProjectFilePath().isEmpty());
    EXPECT_EQ(f.frame->PhotoListPane().Grid()->Rows(), 0);
    EXPECT_EQ(f.frame->MapListPane().Grid()->Rows(), 0);
}

TEST(ProjectOpenLive, AProjectOpenedStartsItsPhotoListAtTheTop)
{
    OpeningFrame f;
    large_project::Shape shape;
    shape.photoFiles = false;
    shape.thumbnails[0] = shape.thumbnails[1] = shape.thumbnails[2] = false;
    shape.photos = 600;
    shape.maps = 2;
    const QString other = large_project::Write(f.temp.path(), QStringLiteral("other"), shape);
    const QString next = large_project::Write(f.temp.path(), QStringLiteral("next"), shape);
    ASSERT_FALSE(other.isEmpty() || next.isEmpty());
    f.frame->OpenProjectPath(other);
    SettleEvents();
    ASSERT_EQ(f.document.ProjectFilePath(), other);
    // The list scrolled to its end as a user does, by the scroll bar's End key.
    app::CSpread7U& photos = *f.frame->PhotoListPane().Grid();
    QTest::keyClick(photos.verticalScrollBar(), Qt::Key_End);
    ASSERT_GT(photos.verticalScrollBar()->value(), 0);
    ASSERT_GT(RowsInView(photos).front(), 1);
    f.frame->OpenProjectPath(next);
    SettleEvents();
    ASSERT_EQ(f.document.ProjectFilePath(), next);
    EXPECT_EQ(photos.verticalScrollBar()->value(), 0);
    EXPECT_EQ(photos.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(RowsInView(photos).front(), 1);
}

}  // namespace
