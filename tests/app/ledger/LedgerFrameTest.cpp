// The ledger inside the main frame: opened by its message, its row becoming the selection, its
// uncommitted edits surviving the frame's refills, a map moved in the pane, rows shifted by a deletion,
// a project switch and the frame's close, and the steps the frame hands it: the sort along the drawn
// line (also from the view), the contact width, the renumbering dialog and the comment category picker.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "../PaneRows.h"
#include "../progress/CancelGate.h"
#include "../progress/ProgressWindowWatch.h"
#include "GridInput.h"
#include "LedgerDocument.h"
#include "SettleEvents.h"
#include "UserInput.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/ExpEdit.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/frame/PhotoCommands.h"
#include "app/frame/Profile.h"
#include "app/frame/ReportCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/linesort/SetLinearSortDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/photos/SetNumberingIdDlg.h"
#include "app/progress/SubProgressDlg.h"
#include "app/reservoir/OutputRsBookDlg.h"
#include "app/reservoir/ReservoirPhotoDlg.h"
#include "app/settings/CommentTemplate.h"
#include "app/settings/CommentTemplateDlg.h"
#include "app/view/ViewHost.h"
#include "model/AppSettings.h"

using namespace app;
using namespace ledger_test;
using Dlg = CReportLocPhotoDlg;

namespace {

struct LedgerFrame
{
    LedgerDocument d;
    ScriptedPrompts prompts;
    CancelGate gate;  // the frame's outputs pass it
    std::unique_ptr<CMainFrame> frame;
    PaneRows rows{frame};

    LedgerFrame()
    {
        QFile::remove(ProfilePath());
        frame = std::make_unique<CMainFrame>(d.doc, nullptr, gate);
        // The project was there before the frame: the map list shows it as after its opening.
        frame->MapListPane().RequestFill();
        gridinput::ClickCell(*frame->MapListPane().Grid(), 2, 1);
        EXPECT_EQ(frame->SendAppMessage(kMsgOpenLedgerDlg), 1);
    }
    Dlg* ledger() const { return frame->Ledger().Dialog(); }
    QAbstractButton* button(int id) const { return ledger()->ControlButton(id); }
    std::vector<int> order() const
    {
        std::vector<int> ids;
        for (const PlacedPhoto& e : d.map().photos.entries)
            ids.push_back(e.photoId);
        return ids;
    }
    std::vector<int> savedOrder() const
    {
        const Project saved = d.Saved();
        std::vector<int> ids;
        for (const PlacedPhoto& e : saved.maps.maps[0].photos.entries)
            ids.push_back(e.photoId);
        return ids;
    }
    // Runs `answer` on the modal dialog of type T that the next step opens.
    template <typename T>
    void whenShown(std::function<void(T&)> answer)
    {
        QTimer::singleShot(0, [answer] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
    }
    // Leaves text in a comment cell without committing it: pasted (read back only later).
    void paste(int row, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        CSpread7U& grid = *ledger()->Grid();
        grid.setFocus();
        grid.SetActiveCell(Dlg::kColComment, row);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        // QTest's release of Ctrl leaves the application taking Ctrl as held: a later click of this case
        // would be a Ctrl-click. A release without modifiers lets go of it.
        QTest::keyRelease(&grid, Qt::Key_Control);
        ASSERT_EQ(QApplication::keyboardModifiers(), Qt::NoModifier);
        ASSERT_EQ(GetSpreadCellText(grid, Dlg::kColComment, row), text);
    }
};

}  // namespace

TEST(LedgerFrame, OpensOnTheCurrentMapAndItsRowBecomesTheSelection)
{
    LedgerFrame f;
    ASSERT_NE(f.ledger(), nullptr);
    EXPECT_TRUE(f.ledger()->isVisible());
    EXPECT_EQ(f.ledger()->windowTitle(), QStringLiteral("写真台帳 堤防 (12枚)"));
    EXPECT_TRUE(f.frame->CurrentState().ledgerDialogVisible);
    EXPECT_EQ(f.rows, std::vector<int>({1}));  // row 1 is photo 1
    f.ledger()->SetCurrentRow(3);
    EXPECT_EQ(f.rows, std::vector<int>({3}));
    EXPECT_TRUE(f.d.photo(3)->flags & PhotoRecord::kFlagSelected);
    EXPECT_FALSE(f.d.photo(1)->flags & PhotoRecord::kFlagSelected);
    // A selection made in the photo pane (a click, then a Ctrl+click) moves the row without choosing again.
    app::CSpread7U& list = *f.frame->PhotoListPane().Grid();
    gridinput::ClickCell(list, app::kColFileName, 2);
    gridinput::ClickCell(list, app::kColFileName, 6, Qt::ControlModifier);
    EXPECT_EQ(f.ledger()->CurrentRow(), 2);
    EXPECT_EQ(f.rows, std::vector<int>({2, 6}));
    // "閉じる" deletes it through the frame.
    QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlClose), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.ledger(), nullptr);
    EXPECT_FALSE(f.frame->CurrentState().ledgerDialogExists);
}

// The ledger keeps the window rectangle it had: closed and opened again it takes its size and its place;
// stepping aside for a modal run and shown again by "写真台帳", it is where and as large as it was.
TEST(LedgerFrame, OpensAgainAtTheSizeAndPlaceItWasClosedAt)
{
    LedgerFrame f;
    f.frame->show();
    const QSize size(f.ledger()->width() + 60, f.ledger()->height() + 40);
    f.ledger()->resize(size);
    f.ledger()->move(f.ledger()->pos() + QPoint(35, 25));
    const QRect closedAt = f.ledger()->geometry();
    QTest::mouseClick(f.button(Dlg::kCtlClose), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(f.ledger(), nullptr);
    ASSERT_EQ(f.frame->SendAppMessage(kMsgOpenLedgerDlg), 1);
    EXPECT_EQ(f.ledger()->size(), size);
    EXPECT_EQ(f.ledger()->geometry(), closedAt);
    // Closed again at once: the size stays, it does not grow by its frame at each opening.
    QTest::mouseClick(f.button(Dlg::kCtlClose), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(f.frame->SendAppMessage(kMsgOpenLedgerDlg), 1);
    EXPECT_EQ(f.ledger()->size(), size);

    const QRect placed(f.ledger()->pos() + QPoint(-20, 30), size - QSize(30, 20));
    f.ledger()->resize(placed.size());
    f.ledger()->move(placed.topLeft());
    const QRect before = f.ledger()->geometry();
    f.frame->HideModelessDialogs();
    ASSERT_FALSE(f.ledger()->isVisible());
    ASSERT_EQ(f.frame->SendAppMessage(kMsgOpenLedgerDlg), 1);
    EXPECT_TRUE(f.ledger()->isVisible());
    EXPECT_EQ(f.ledger()->geometry(), before);
}

TEST(LedgerFrame, PendingEditsSurviveARefillAndKeepAMovedMark)
{
    LedgerFrame f;
    // An open cell editor and a pasted comment, neither read back yet.
    CSpread7U& grid = *f.ledger()->Grid();
    grid.setFocus();
    grid.SetActiveCell(Dlg::kColComment, 1);
    grid.SetEditMode(true);
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("入力中"));
    f.paste(2, QStringLiteral("貼付"));
    // The view moves a mark: the ledger follows the change's notice; then the frame commits it.
    ASSERT_TRUE(f.d.doc.Change(ProjectChange::PlacedPhotos, [](Project& p) {
        p.maps.maps[0].photos.entries[1].x = 555;
        return true;
    }).Ok());
    f.frame->CommitLedgerGrid();
    const Project saved = f.d.Saved();
    EXPECT_EQ(saved.maps.maps[0].photos.FindByPhotoId(1)->comment, QStringLiteral("入力中"));
    EXPECT_EQ(saved.maps.maps[0].photos.FindByPhotoId(2)->comment, QStringLiteral("貼付"));
    EXPECT_EQ(saved.maps.maps[0].photos.FindByPhotoId(2)->x, 555);
    EXPECT_EQ(GetSpreadCellText(grid, Dlg::kColComment, 2), QStringLiteral("貼付"));
}

// The ledger's date and time are the photo's own (its Exif, its shapefile record, every sort by shot
// time): only a year-first calendar date and a real time of day are stored; any other text is put
// back as it was, with a word to the user.
TEST(LedgerFrame, DatesAndTimesThatDoNotReadAreRefused)
{
    struct Case
    {
        int col;
        const char* typed;
        bool kept;
    };
    const Case cases[] = {
        {Dlg::kColDate, "2024/13/45", false}, {Dlg::kColDate, "4/5/2023", false},
        {Dlg::kColDate, "2023/02/30", false}, {Dlg::kColDate, "令和5年", false},
        {Dlg::kColDate, "2023年4月5日", true}, {Dlg::kColDate, "2023-4-5", true},
        {Dlg::kColDate, "", true},            {Dlg::kColTime, "99:99:99", false},
        {Dlg::kColTime, "24:00:00", false},   {Dlg::kColTime, "9:05", false},
        {Dlg::kColTime, "9:05:30", true},     {Dlg::kColTime, "", true},
        {Dlg::kColTime, "9:05:30 頃", false}, {Dlg::kColTime, "9:05:30x", false},
    };
    LedgerFrame f;
    static_cast<QCheckBox*>(f.button(Dlg::kCtlAllowDateEdit))->setChecked(true);
    CSpread7U& grid = *f.ledger()->Grid();
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const bool date = c.col == Dlg::kColDate;
        const QString before = date ? f.d.photo(2)->date : f.d.photo(2)->time;
        f.prompts.clear();
        grid.setFocus();
        grid.SetActiveCell(c.col, 2);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid.SetEditMode(true);
        auto* editor = grid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(typed);
        grid.SetEditMode(false);  // the edit ends: the cell's change is read back
        const QString stored = date ? f.d.photo(2)->date : f.d.photo(2)->time;
        const QString saved = date ? f.d.Saved().photos.Find(2)->date : f.d.Saved().photos.Find(2)->time;
        const QString expected = c.kept ? typed : before;
        EXPECT_EQ(stored, expected) << c.typed;
        EXPECT_EQ(saved, expected) << c.typed;
        EXPECT_EQ(GetSpreadCellText(grid, c.col, 2), expected) << c.typed;
        if (c.kept) {
            EXPECT_TRUE(f.prompts.asked().empty()) << c.typed;
        } else {
            ASSERT_EQ(f.prompts.asked().size(), 1u) << c.typed;
            EXPECT_TRUE(f.prompts.asked()[0].text.startsWith(date ? QStringLiteral("撮影日が正しくありません。")
                                                                   : QStringLiteral("撮影時刻が正しくありません。")))
                << c.typed;
        }
    }
}

TEST(LedgerFrame, PendingEditsSurviveAProjectSwitch)
{
    LedgerFrame f;
    const QString path = f.d.project().ProjectFilePath();
    f.paste(4, QStringLiteral("切替前"));
    f.frame->ResetToEmptyProject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.ledger(), nullptr);  // the ledger belonged to the project that went
    Project read;
    ASSERT_EQ(LoadProject(read, path), kProjectOk);
    EXPECT_EQ(read.maps.maps[0].photos.FindByPhotoId(4)->comment, QStringLiteral("切替前"));
}

TEST(LedgerFrame, PendingEditsSurviveTheClose)
{
    LedgerFrame f;
    f.paste(6, QStringLiteral("終了前"));
    f.frame->close();
    EXPECT_EQ(f.d.Saved().maps.maps[0].photos.FindByPhotoId(5)->comment, QStringLiteral("終了前"));
}

TEST(LedgerFrame, PendingEditsSurviveMovingItsMapInThePane)
{
    LedgerFrame f;
    CPaneVariousDlg& maps = *qobject_cast<CPaneVarious*>(f.frame->FlowPane()->widget())->Maps();
    // The frame was made over the open project: the map pane lists its maps as after an open.
    emit f.d.doc.ProjectChanged(ProjectChange::Maps);
    ASSERT_EQ(maps.Grid()->Rows(), 2);
    gridinput::ClickCell(*maps.Grid(), 2, 1);
    // Photo 1 is on both maps; its comment is typed in the ledger of "堤防" and not yet ended.
    f.paste(1, QStringLiteral("移動前"));
    QTest::mouseClick(maps.DownButton(), Qt::LeftButton);
    const Project saved = f.d.Saved();
    ASSERT_EQ(saved.maps.maps[1].name, QStringLiteral("堤防"));
    EXPECT_EQ(saved.maps.maps[1].photos.FindByPhotoId(1)->comment, QStringLiteral("移動前"));
    EXPECT_EQ(saved.maps.maps[0].photos.FindByPhotoId(1)->comment, QString());
}

TEST(LedgerFrame, APendingCommentStaysWithItsPhotoWhenTheRowsShift)
{
    LedgerFrame f;
    f.paste(3, QStringLiteral("三の注記"));  // row 3 is photo 3
    // Deleting photo 1 refills the ledger: photo 4 moves up into row 3.
    f.rows = {1};
    f.prompts.QueueAnswer(PromptAnswer::Ok);
    DeletePhotos(*f.frame);
    ASSERT_EQ(f.d.photo(1), nullptr);
    const Project saved = f.d.Saved();
    EXPECT_EQ(saved.maps.maps[0].photos.FindByPhotoId(3)->comment, QStringLiteral("三の注記"));
    EXPECT_EQ(saved.maps.maps[0].photos.FindByPhotoId(4)->comment, QString());
}

TEST(LedgerFrame, TheLedgerWaitsWhileItsListIsWritten)
{
    LedgerFrame f;
    f.ledger()->SetCurrentRow(2);
    const std::vector<int> order = [&] {
        std::vector<int> ids;
        for (const PlacedPhoto& e : f.d.map().photos.entries)
            ids.push_back(e.photoId);
        return ids;
    }();
    bool ledgerEnabled = true, cancelled = false;
    // The run waits where it first asks whether it was cancelled until the キャンセル has reached it, so
    // the progress window shows however fast the run is. Once it shows, the ledger takes no reorder; then
    // the export is cancelled.
    f.gate.HoldAtFirstAsking();
    QTimer poll;
    progress_watch::WhenProgressShows(poll, [&](CSubProgressDlg& progress) {
        ledgerEnabled = f.ledger()->isEnabled();
        QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlUp), Qt::LeftButton);
        progress.cancelButton()->click();
        cancelled = true;
    });
    f.prompts.QueueFiles({f.d.temp.file(QStringLiteral("台帳.xlsx"))});
    QTest::mouseClick(f.ledger()->ControlButton(Dlg::kCtlExcel), Qt::LeftButton);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(f.gate.CancelReachedTheHeldRun());
    EXPECT_FALSE(ledgerEnabled);
    std::vector<int> after;
    for (const PlacedPhoto& e : f.d.map().photos.entries)
        after.push_back(e.photoId);
    EXPECT_EQ(after, order);
    EXPECT_TRUE(f.ledger()->isEnabled());
}

TEST(LedgerFrame, TheReportRunHidesItAfterSavingItsPendingEdits)
{
    LedgerFrame f;
    ASSERT_TRUE(f.d.doc.Change(ProjectChange::Settings, [](Project& p) {
        p.outputOptions.outputKind = 0;
        return true;
    }).Ok());
    f.paste(3, QStringLiteral("出力前"));
    // The output dialog is closed with OK as soon as it shows.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->accept();
    });
    OutputReportCommand(*f.frame);
    QStringList asked;
    for (const auto& question : f.prompts.asked())
        asked << question.text;
    EXPECT_EQ(asked, QStringList{QStringLiteral("Word出力はありません。")});
    // The run read the project with the pasted comment in it; the ledger stepped aside, kept.
    EXPECT_EQ(f.d.Saved().maps.maps[0].photos.FindByPhotoId(3)->comment, QStringLiteral("出力前"));
    ASSERT_NE(f.ledger(), nullptr);
    EXPECT_FALSE(f.ledger()->isVisible());
    EXPECT_FALSE(f.frame->CurrentState().ledgerDialogVisible);
    // "写真台帳" shows it again with the comment.
    EXPECT_EQ(f.frame->SendAppMessage(kMsgOpenLedgerDlg), 1);
    EXPECT_TRUE(f.ledger()->isVisible());
    EXPECT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColComment, 3), QStringLiteral("出力前"));
}

TEST(LedgerFrame, RunSortsTheMapAlongItsDrawnLineAndSavesTheOrder)
{
    LedgerFrame f;
    // A line drawn from right to left at y = 100; a contact width of 30 reaches the entries at
    // y 72 to 127 (the 3rd to the 8th, the gone photo's entry among them).
    ASSERT_TRUE(f.d.doc.Change(ProjectChange::Display, [](Project& p) {
        p.maps.maps[0].runtime.sortLine = {Point2(600, 100), Point2(0, 100)};
        p.maps.maps[0].runtime.sortContactWidth = 30;
        return true;
    }).changed);
    QHeaderView* header = f.ledger()->Grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(Dlg::kColDate - 1) + 5, header->height() / 2));
    ASSERT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColDate, kSpreadHeader), QStringLiteral("撮影日\n▼"));
    static_cast<QCheckBox*>(f.button(Dlg::kCtlMouseSort))->setChecked(true);
    (void)f.d.doc.Change(ProjectChange::PlacedPhotos, [](Project& p) {  // back to the fixture's order
        std::vector<PlacedPhoto>& entries = p.maps.maps[0].photos.entries;
        std::sort(entries.begin(), entries.end(), [](const PlacedPhoto& a, const PlacedPhoto& b) {
            return a.numberText.mid(1).toInt() < b.numberText.mid(1).toInt();
        });
        return true;
    });  // the ledger follows the change's notice
    QTest::mouseClick(f.button(Dlg::kCtlRunLineSort), Qt::LeftButton);
    // Those entries come together where the first of them stood, in the order the line meets them
    // (falling x); the others keep their places around them.
    EXPECT_EQ(f.order(), std::vector<int>({1, 2, 7, 3, kGoneId, 6, 4, 5, 8, 9, 10, 11}));
    EXPECT_EQ(f.savedOrder(), std::vector<int>({1, 2, 7, 3, 6, 4, 5, 8, 9, 10, 11}));  // no gone photo
    EXPECT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColNumber, 3), QStringLiteral("P8"));
    EXPECT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColDate, kSpreadHeader), QStringLiteral("撮影日"));

    // The view's ソート実行 runs the frame's command of that name, the same step: the line drawn the other
    // way.
    ASSERT_TRUE(f.d.doc.Change(ProjectChange::Display, [](Project& p) {
        p.maps.maps[0].runtime.sortLine = {Point2(0, 100), Point2(600, 100)};
        return true;
    }).changed);
    f.frame->MainViewHost().RunFrameCommand(app::kCmdRunLineSort);
    EXPECT_EQ(f.order(), std::vector<int>({1, 2, 5, 4, 6, kGoneId, 3, 7, 8, 9, 10, 11}));
    EXPECT_EQ(f.savedOrder(), std::vector<int>({1, 2, 5, 4, 6, 3, 7, 8, 9, 10, 11}));
    EXPECT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColNumber, 3), QStringLiteral("P6"));
}

// The sort moves only the photos near the line, to where the first of them stood, which may be far from the
// rows in view: it brings their rows into view and says in the status bar how many moved and to which rows;
// with no photo near the line it says that nothing moved.
TEST(LedgerFrame, TheLineSortSaysWhatMovedAndBringsItIntoView)
{
    LedgerFrame f;
    auto* status = f.frame->findChild<QLabel*>(QStringLiteral("StatusPane0"));
    ASSERT_NE(status, nullptr);
    static_cast<QCheckBox*>(f.button(Dlg::kCtlMouseSort))->setChecked(true);
    // A low ledger shows a few rows at a time.
    f.ledger()->resize(f.ledger()->width(), f.ledger()->minimumSizeHint().height());
    SettleEvents();
    CSpread7U& grid = *f.ledger()->Grid();
    const struct
    {
        const char* what;
        std::vector<Point2> line;
        QString said;
        int firstMoved;  // the first row that moved, 0 for none
    } cases[] = {
        // The entries at y 72 to 127, the 3rd to the 8th (the gone photo's entry among them).
        {"six near the line",
         {Point2(600, 100), Point2(0, 100)},
         QStringLiteral("線の近くの写真6枚を、線に沿った順に台帳の3～8行目へ並べ替えました。"),
         3},
        {"none near it",
         {Point2(600, 1000), Point2(0, 1000)},
         QStringLiteral("線の近くに写真がないため、並べ替えませんでした。"),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(f.d.doc
                        .Change(ProjectChange::Display,
                                [&c](Project& p) {
                                    p.maps.maps[0].runtime.sortLine = c.line;
                                    p.maps.maps[0].runtime.sortContactWidth = 30;
                                    return true;
                                })
                        .changed);
        // The user looks at the last rows: the third is out of view.
        gridinput::ClickCell(grid, Dlg::kColComment, grid.Rows());
        SettleEvents();
        ASSERT_FALSE(grid.IsCellInView(-1, 3, true));
        const int topBefore = grid.TopRow();
        QTest::mouseClick(f.button(Dlg::kCtlRunLineSort), Qt::LeftButton);
        SettleEvents();
        EXPECT_EQ(status->text(), c.said);
        if (c.firstMoved > 0) {
            EXPECT_TRUE(grid.IsCellInView(-1, c.firstMoved, false));
        } else {
            EXPECT_EQ(grid.TopRow(), topBefore);
        }
    }
}

TEST(LedgerFrame, SettingOpensTheContactWidthOfTheLedgersMap)
{
    LedgerFrame f;
    static_cast<QCheckBox*>(f.button(Dlg::kCtlMouseSort))->setChecked(true);
    f.whenShown<CSetLinearSortDlg>([](CSetLinearSortDlg& dialog) {
        EXPECT_EQ(dialog.Slider()->value(), 50);
        dialog.Slider()->setValue(80);
        dialog.accept();
    });
    QTest::mouseClick(f.button(Dlg::kCtlContactWidth), Qt::LeftButton);
    EXPECT_EQ(f.d.map().runtime.sortContactWidth, 80);
    EXPECT_EQ(f.d.map(1).runtime.sortContactWidth, 50);
}

TEST(LedgerFrame, NumberingRunsInTheLedgerAndFollowsItsMap)
{
    LedgerFrame f;
    QTest::mouseClick(f.button(Dlg::kCtlNumbering), Qt::LeftButton);
    auto* numbering = f.ledger()->findChild<CSetNumberingIdDlg*>();
    ASSERT_NE(numbering, nullptr);
    EXPECT_TRUE(numbering->isVisible());
    EXPECT_EQ(numbering->windowTitle(), QStringLiteral("番号付番"));
    EXPECT_FALSE(f.ledger()->Grid()->isColumnHidden(Dlg::kColWorkNumber - 1));
    EXPECT_FALSE(f.button(Dlg::kCtlClose)->isEnabled());

    // Serial numbers over every entry, then applied: the numbers reach the project file.
    numbering->PrefixEdit()->setText(QStringLiteral("No."));
    numbering->StartEdit()->setText(QStringLiteral("5"));
    numbering->NumberSerially();
    EXPECT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColWorkNumber, 2), QStringLiteral("No.6"));
    numbering->ApplyNumbers();
    EXPECT_EQ(f.d.Saved().maps.maps[0].photos.FindByPhotoId(11)->numberText, QStringLiteral("No.16"));
    EXPECT_EQ(GetSpreadCellText(*f.ledger()->Grid(), Dlg::kColNumber, 1), QStringLiteral("No.5"));

    // Another map becomes current: the scheme typed for this map is kept, and the dialog numbers the
    // new one from then on.
    numbering->PrefixEdit()->setText(QStringLiteral("A-"));
    CSpread7U& maps = *f.frame->MapListPane().Grid();
    QTest::mouseClick(maps.viewport(), Qt::LeftButton, {}, maps.visualRect(maps.model()->index(1, 1)).center());
    ASSERT_EQ(f.d.doc.GetProject().maps.CurrentIndex(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<CSetNumberingIdDlg*> dialogs = f.ledger()->findChildren<CSetNumberingIdDlg*>();
    ASSERT_EQ(dialogs.size(), 1);
    numbering = dialogs.front();
    EXPECT_TRUE(numbering->isVisible());
    EXPECT_EQ(numbering->MapIndex(), 1);
    EXPECT_EQ(numbering->PrefixEdit()->text(), QStringLiteral("P"));
    EXPECT_EQ(f.d.Saved().maps.maps[0].photos.prefix, QStringLiteral("A-"));

    // 付番終了 closes it through the ledger.
    numbering->EndNumbering();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.ledger()->findChild<CSetNumberingIdDlg*>(), nullptr);
    EXPECT_TRUE(f.ledger()->Grid()->isColumnHidden(Dlg::kColWorkNumber - 1));
    EXPECT_TRUE(f.button(Dlg::kCtlClose)->isEnabled());
}

TEST(LedgerFrame, CommentCategoryPickerOffersTheTemplatesAsTheyAreNow)
{
    LedgerFrame f;  // opened before the templates file exists
    EXPECT_TRUE(f.ledger()->Templates().categories.empty());
    const QString path = CommentTemplatePath();
    ASSERT_TRUE(WriteCommentTemplateFile(path, QStringLiteral("@一つ\r\n単独\r\n@護岸\r\n護岸工\r\n法面工\r\n")));

    // Cancelled: nothing chosen.
    f.whenShown<CCommentTemplateDlg>([](CCommentTemplateDlg& picker) { picker.reject(); });
    QTest::mouseClick(f.button(Dlg::kCtlCommentCategory), Qt::LeftButton);
    EXPECT_EQ(f.ledger()->CommentCategory(), -1);
    EXPECT_TRUE(f.ledger()->CategoryLabel()->text().isEmpty());

    f.whenShown<CCommentTemplateDlg>([](CCommentTemplateDlg& picker) {
        EXPECT_EQ(picker.CurrentIndex(), 0);
        picker.ShowCategory(1);
        picker.accept();
    });
    QTest::mouseClick(f.button(Dlg::kCtlCommentCategory), Qt::LeftButton);
    EXPECT_EQ(f.ledger()->CommentCategory(), 1);
    EXPECT_EQ(f.ledger()->CategoryLabel()->text(), QStringLiteral("護岸"));
    f.ledger()->SetCurrentRow(2);
    f.ledger()->Grid()->SetActiveCell(Dlg::kColComment, 2);
    std::unique_ptr<QMenu> menu = f.ledger()->MakeTemplateMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("法面工"));
    QFile::remove(path);
}

// A right click on the comment cell, its editor open or not, offers the templates; without any it says
// so, never Qt's edit menu with every item off.
TEST(LedgerFrame, TheCommentCellsRightClickOffersTemplatesOrSaysThereAreNone)
{
    LedgerFrame f;
    const QString path = CommentTemplatePath();
    QFile::remove(path);
    CSpread7U& grid = *f.ledger()->Grid();
    f.ledger()->activateWindow();
    grid.setFocus();
    grid.SetActiveCell(Dlg::kColTime, 2);
    QTest::keyClick(&grid, Qt::Key_Right);  // the comment cell opens for typing
    ASSERT_TRUE(grid.EditMode());
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The menu that the right click shows, read and closed.
    const auto rightClick = [&](QWidget* target, const QPoint& at) {
        QStringList items;
        bool seen = false;
        const QPointer<QTimer> hand = userinput::WhenPopupOpens([&](QMenu& menu) {
            seen = true;
            for (QAction* action : menu.actions())
                items << (action->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")) + action->text();
            menu.close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &event);
        userinput::AwaitPopupAnswer(hand);
        EXPECT_TRUE(seen);
        return items;
    };
    const QStringList none{QStringLiteral("-コメント定型文がありません（設定 → コメント定型文編集...）")};
    EXPECT_EQ(rightClick(editor, editor->rect().center()), none);
    grid.SetEditMode(false);
    const QRect cell = grid.visualRect(grid.model()->index(2, Dlg::kColComment - 1));
    EXPECT_EQ(rightClick(grid.viewport(), cell.center()), none);

    // With templates and a category chosen, the editor's right click offers them and one is taken.
    ASSERT_TRUE(WriteCommentTemplateFile(path, QStringLiteral("@護岸\r\n護岸工\r\n法面工\r\n")));
    f.whenShown<CCommentTemplateDlg>([](CCommentTemplateDlg& picker) { picker.accept(); });
    QTest::mouseClick(f.button(Dlg::kCtlCommentCategory), Qt::LeftButton);
    ASSERT_EQ(f.ledger()->CommentCategory(), 0);
    grid.setFocus();
    grid.SetActiveCell(Dlg::kColComment, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor of the last edit
    grid.SetEditMode(true);
    editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(rightClick(editor, editor->rect().center()),
              QStringList({QStringLiteral("+護岸工"), QStringLiteral("+法面工")}));
    QFile::remove(path);
}

// 位置図から写真を外す takes the ledger's current photo off its map, whatever else the photo list has selected,
// and leaves nothing selected. The row is clicked in the ledger, the other photo Ctrl-clicked in the list
// (the ledger's row stays on its photo), and the button pressed.
TEST(LedgerFrame, RemovalTakesOffTheCurrentRowsPhotoOnlyAndLeavesNothingSelected)
{
    const struct
    {
        const char* what;
        int alsoSelected;  // a photo-list row Ctrl-clicked after the ledger's row
    } cases[] = {
        {"with an unplaced photo selected too", 12},
        {"with another placed photo selected too", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LedgerFrame f;
        f.frame->show();
        CSpread7U& ledgerGrid = *f.ledger()->Grid();
        gridinput::Activate(f.ledger());
        gridinput::ClickCell(ledgerGrid, Dlg::kColDate, 4);  // row 4: photo 4
        ASSERT_EQ(f.ledger()->CurrentRow(), 4);
        ASSERT_EQ(f.rows, std::vector<int>({4}));
        gridinput::ClickCell(*f.frame->PhotoListPane().Grid(), kColFileName, c.alsoSelected, Qt::ControlModifier);
        ASSERT_EQ(f.rows, std::vector<int>({4, c.alsoSelected}));
        ASSERT_EQ(f.ledger()->CurrentRow(), 4);

        f.prompts.clear();
        f.prompts.QueueAnswer(PromptAnswer::Ok);
        QTest::mouseClick(f.button(Dlg::kCtlRemove), Qt::LeftButton);
        ASSERT_EQ(f.prompts.asked().size(), 1u);
        EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("位置図から選択写真を外しますか?"));
        // Every entry but photo 4's stays (the entry whose photo is gone is let go with the dates the ledger
        // wrote back).
        std::vector<int> expected = EntryIds();
        expected.erase(std::find(expected.begin(), expected.end(), 4));
        expected.erase(std::find(expected.begin(), expected.end(), kGoneId));
        const auto withoutGone = [](std::vector<int> ids) {
            ids.erase(std::remove(ids.begin(), ids.end(), kGoneId), ids.end());
            return ids;
        };
        EXPECT_EQ(withoutGone(f.order()), expected);
        EXPECT_EQ(withoutGone(f.savedOrder()), expected);
        EXPECT_TRUE(f.rows.empty()) << f.rows;
        EXPECT_EQ(f.ledger()->Rows().Count(), int(f.order().size()));
        EXPECT_EQ(f.ledger()->CurrentRow(), 0);
    }
}

namespace {

// Clicks the survey's photo-grid header of the shot date, which sorts the map's entries by shot time,
// the other way at each click; the second click sorts the earliest first.
void SortSurveyByShotDate(CReservoirPhotoDlg& survey, int clicks)
{
    QHeaderView* header = survey.PhotoGrid()->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
    for (int k = 0; k < clicks; ++k)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

int RowOf(const std::vector<int>& order, int id)
{
    return int(std::find(order.begin(), order.end(), id) - order.begin()) + 1;
}

}  // namespace

// A header sort in the survey dialog, open over the ledger, reorders the map: the ledger shows the new
// order at once, its row stays on the photo it showed and text typed but not written stays on its photo's
// row; ↑ then moves the photo shown, and the typed text is written onto its photo.
TEST(LedgerFrame, FollowsASurveySortKeepingItsPhotoAndTypedText)
{
    LedgerFrame f;
    f.paste(2, QStringLiteral("入力中"));
    f.ledger()->SetCurrentRow(3);
    const std::vector<int> before = f.order();
    std::vector<int> sorted;
    f.whenShown<CReservoirPhotoDlg>([&](CReservoirPhotoDlg& survey) {
        SortSurveyByShotDate(survey, 2);  // photos 1 to 6 were shot in the reverse order of their ids
        sorted = f.order();
        EXPECT_EQ(f.d.map().photos.FindByPhotoId(2)->comment, QString())
            << "written before the ledger was left";
        survey.CloseButton()->click();
    });
    EXPECT_EQ(f.frame->SendAppMessage(kMsgReservoirSurvey), 1);
    ASSERT_NE(sorted, before) << "the survey's sort changed nothing";
    ASSERT_TRUE(f.ledger()->isVisible());
    CSpread7U& grid = *f.ledger()->Grid();
    for (int r = 1; r <= int(sorted.size()); ++r) {
        const PhotoRecord* photo = f.d.photo(sorted[size_t(r - 1)]);
        EXPECT_EQ(GetSpreadCellText(grid, Dlg::kColDate, r), photo ? photo->date : QString()) << r;
    }
    const int row = RowOf(sorted, 3);
    ASSERT_NE(row, 3);
    EXPECT_EQ(f.ledger()->CurrentRow(), row);
    EXPECT_EQ(f.ledger()->GetCurrentPhotoIndex(), f.d.project().photos.IndexOfId(3));
    EXPECT_EQ(GetSpreadCellText(grid, Dlg::kColComment, RowOf(sorted, 2)), QStringLiteral("入力中"));

    ASSERT_GT(row, 1);
    QTest::mouseClick(f.button(Dlg::kCtlUp), Qt::LeftButton);
    std::vector<int> moved = sorted;
    std::swap(moved[size_t(row - 1)], moved[size_t(row - 2)]);
    EXPECT_EQ(f.order(), moved) << "↑ moved another photo than the one shown";
    moved.erase(std::find(moved.begin(), moved.end(), kGoneId));  // the project file keeps no gone photo
    EXPECT_EQ(f.savedOrder(), moved);
    EXPECT_EQ(f.d.Saved().maps.maps[0].photos.FindByPhotoId(2)->comment, QStringLiteral("入力中"));
}

// The survey's output button hides the ledger before its dialog runs, writing what was typed in it.
TEST(LedgerFrame, TheSurveyOutputHidesItAfterSavingItsPendingEdits)
{
    LedgerFrame f;
    f.paste(4, QStringLiteral("出力前"));
    bool shownDuringOutput = true;
    f.whenShown<CReservoirPhotoDlg>([&](CReservoirPhotoDlg& survey) {
        f.whenShown<COutputRsBookDlg>([&](COutputRsBookDlg& output) {
            shownDuringOutput = f.ledger()->isVisible();
            output.reject();
        });
        QTest::mouseClick(survey.OutputButton(), Qt::LeftButton);
        survey.CloseButton()->click();
    });
    EXPECT_EQ(f.frame->SendAppMessage(kMsgReservoirSurvey), 1);
    EXPECT_FALSE(shownDuringOutput) << "the survey output ran with the ledger shown";
    EXPECT_EQ(f.d.Saved().maps.maps[0].photos.FindByPhotoId(4)->comment, QStringLiteral("出力前"));
}

namespace {

// Qt's warnings while it runs, kept to be read by the case.
QStringList g_warnings;
void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}

}  // namespace

// A comment taken from the template menu and typed on in its cell, the editor still open, when the ledger
// goes: by 閉じる's button action (as a screen reader presses it), by the keyboard on 閉じる, by the frame's
// close and by a project switch. The editor is closed once and safely before the grid goes (no editor
// closed twice, nothing reached through a dialog being destroyed: the sanitizers watch), and the text is
// kept wherever the way of closing keeps edits.
TEST(LedgerFrame, ClosingWhileATemplateCommentIsEditedKeepsItAndClosesTheEditorOnce)
{
    const struct
    {
        const char* how;
        std::function<void(LedgerFrame&)> close;
    } cases[] = {
        {"button action",
         [](LedgerFrame& f) {
             QAccessibleInterface* button = QAccessible::queryAccessibleInterface(f.button(Dlg::kCtlClose));
             ASSERT_NE(button, nullptr);
             ASSERT_NE(button->actionInterface(), nullptr);
             button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             // The press is let go after a moment, as the button shows it; a loaded machine may take longer.
             for (int waited = 0; f.ledger() && f.ledger()->isVisible() && waited < 5000; waited += 10)
                 QTest::qWait(10);
         }},
        {"keyboard", [](LedgerFrame& f) { QTest::keyClick(f.button(Dlg::kCtlClose), Qt::Key_Space); }},
        {"frame close", [](LedgerFrame& f) { f.frame->close(); }},
        {"project switch", [](LedgerFrame& f) { f.frame->ResetToEmptyProject(); }},
    };
    const QString path = CommentTemplatePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        LedgerFrame f;
        ASSERT_TRUE(WriteCommentTemplateFile(path, QStringLiteral("@護岸\r\n護岸工\r\n法面工\r\n")));
        f.whenShown<CCommentTemplateDlg>([](CCommentTemplateDlg& picker) { picker.accept(); });
        QTest::mouseClick(f.button(Dlg::kCtlCommentCategory), Qt::LeftButton);
        ASSERT_EQ(f.ledger()->CommentCategory(), 0);
        CSpread7U& grid = *f.ledger()->Grid();
        f.ledger()->activateWindow();
        grid.setFocus();
        // The comment cell of row 2: a right click, the first template chosen from its menu.
        const QRect cell = grid.visualRect(grid.model()->index(1, Dlg::kColComment - 1));
        const QPointer<QTimer> hand = userinput::WhenPopupOpens([](QMenu& menu) {
            QTest::keyClick(&menu, Qt::Key_Down);
            QTest::keyClick(&menu, Qt::Key_Return);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(grid.viewport(), &event);
        userinput::AwaitPopupAnswer(hand);
        ASSERT_EQ(GetSpreadCellText(grid, Dlg::kColComment, 2), QStringLiteral("護岸工"));
        // Typed on in the cell's editor, which stays open.
        QTest::keyClick(&grid, Qt::Key_F2);
        ASSERT_TRUE(grid.EditMode());
        auto* editor = grid.findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral(" 2m"));
        ASSERT_TRUE(grid.EditMode());

        const QString saved = f.d.doc.GetProject().ProjectFilePath();
        g_warnings.clear();
        const QtMessageHandler before = qInstallMessageHandler(KeepWarning);
        c.close(f);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        qInstallMessageHandler(before);
        EXPECT_EQ(f.ledger(), nullptr);
        EXPECT_TRUE(g_warnings.filter(QStringLiteral("closeEditor")).isEmpty()) << g_warnings.join(u'\n').toStdString();
        Project read;
        ASSERT_EQ(LoadProject(read, saved), kProjectOk);
        EXPECT_EQ(read.maps.maps[0].photos.FindByPhotoId(2)->comment, QStringLiteral("護岸工 2m"));
        f.frame.reset();  // the frame and whatever is left of the ledger go while the case watches
    }
    QFile::remove(path);
}
