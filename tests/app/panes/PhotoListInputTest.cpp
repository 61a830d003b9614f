// The photo list under a user's mouse and keys: the right-button menu on a row, cells that show and never
// edit, the pane's own selection rules for clicks, Shift, Ctrl and drags with nothing else tinted, the mouse
// picture beside the thumbnail column, and a fill that finds the first row active and nothing selected.
#include <gtest/gtest.h>

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <initializer_list>
#include <map>
#include <utility>

#include "../frame/PhotoFrameFixture.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "UserInput.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/panes/PaneOverlapDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/photos/PropertyPhotoDlg.h"

namespace {

using app::CSpread7U;

// The frame shown offscreen with its photo list.
struct ListFrame : PhotoFrame
{
    app::CPanePhotoDlg* pane = nullptr;
    CSpread7U* grid = nullptr;

    explicit ListFrame(int count) : PhotoFrame(count)
    {
        pane = qobject_cast<app::CPanePhotoDlg*>(frame->PhotoPane()->widget());
        EXPECT_NE(pane, nullptr);
        frame->resize(1400, 800);
        frame->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        SettleEvents();
        grid = pane->Grid();
    }

    QString Cell(int col, int row) const
    {
        grid->SetCol(col);
        grid->SetRow(row);
        return grid->Text();
    }
    // The colours a user sees in the cells of the columns in rows 1 to `rows`, by column and row, read from
    // one picture of the list.
    std::map<std::pair<int, int>, QColor> Shown(std::initializer_list<int> cols, int rows) const
    {
        std::vector<QPoint> cells;
        for (const int col : cols)
            for (int row = 1; row <= rows; ++row)
                cells.emplace_back(col, row);
        const std::vector<QColor> read = gridinput::ShownColours(*grid, cells);
        std::map<std::pair<int, int>, QColor> colours;
        for (size_t k = 0; k < cells.size(); ++k)
            colours[{cells[k].x(), cells[k].y()}] = read[k];
        return colours;
    }
    std::vector<int> Flagged() const
    {
        std::vector<int> rows;
        for (size_t k = 0; k < Photos().size(); ++k)
            if (Photos()[k].flags & PhotoRecord::kFlagSelected)
                rows.push_back(int(k) + 1);
        return rows;
    }
};

}  // namespace

TEST(PhotoListInput, ARightClickOnARowOpensThePanesMenuOverTheSelection)
{
    ListFrame f(5);
    f.SetPositions({35.1, 35.2, 35.3, kUnset, 35.5});
    gridinput::ClickCell(*f.grid, app::kColFileName, 2);
    gridinput::ClickCell(*f.grid, app::kColFileName, 3, Qt::ControlModifier);
    ASSERT_EQ(f.pane->GetSelectedRows(), std::vector<int>({2, 3}));

    // A look at the menu of a right click on another row: its items, greyed by the selection of rows 2
    // and 3 (both have a position); the click itself chooses no row.
    QStringList items;
    bool placeEnabled = true;
    userinput::WhenPopupOpens([&](QMenu& menu) {
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                items << action->text();
        placeEnabled = userinput::FindItem(menu, app::kCmdPlaceOnWebMap)->isEnabled();
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    gridinput::RightClickCell(*f.grid, app::kColFileName, 4);
    EXPECT_EQ(items, QStringList({"写真を配置", "写真緯度経度クリア", "撮影方向クリア", "軌跡上に配置",
                                  "写真を全選択する", "撮影写真ソート"}));
    EXPECT_FALSE(placeEnabled);
    EXPECT_EQ(f.pane->GetSelectedRows(), std::vector<int>({2, 3}));

    // An item chosen with the keys works on the selection.
    userinput::WhenPopupOpens([](QMenu& menu) {
        EXPECT_TRUE(userinput::ChooseByKeys(menu, userinput::FindItem(menu, app::kCmdClearLatLong)));
    });
    gridinput::RightClickCell(*f.grid, app::kColFileName, 1);
    const std::vector<PhotoRecord> saved = f.Reread();
    EXPECT_TRUE(saved[0].HasPosition());
    EXPECT_FALSE(saved[1].HasPosition());
    EXPECT_FALSE(saved[2].HasPosition());
    EXPECT_TRUE(saved[4].HasPosition());

    // One chosen with the mouse: 写真を全選択する.
    userinput::WhenPopupOpens([](QMenu& menu) {
        userinput::ChooseByMouse(menu, userinput::FindItem(menu, app::kCmdSelectAllPhotos));
    });
    gridinput::RightClickCell(*f.grid, app::kColFileName, 1);
    EXPECT_EQ(f.pane->GetSelectedRows(true), std::vector<int>({1, 2, 3, 4, 5}));

    // And one in the sort popup, reached with the keys: north to south puts the photos without a position
    // last.
    userinput::WhenPopupOpens([](QMenu& menu) {
        EXPECT_TRUE(userinput::ChooseByKeys(menu, userinput::FindItem(menu, app::kCmdSortNorthToSouth)));
    });
    gridinput::RightClickCell(*f.grid, app::kColFileName, 1);
    SettleEvents();
    EXPECT_EQ(f.Reread()[0].position.latitude, 35.5);
}

// Every column that shows text: a double click opens the photo's properties and no editor, and letters
// typed into the focused list open none either and move neither the selection nor the active row.
TEST(PhotoListInput, TheCellsShowAndNeverEdit)
{
    ListFrame f(3);
    const int columns[] = {app::kColPhotoNumber, app::kColPosition, app::kColShotTime, app::kColFileName,
                           app::kColSourceName};
    for (const int col : columns) {
        SCOPED_TRACE(col);
        const QString before = f.Cell(col, 2);
        gridinput::DoubleClickCell(*f.grid, col, 2);
        SettleEvents();
        auto* properties = f.frame->findChild<app::CPropertyPhotoDlg*>();
        ASSERT_NE(properties, nullptr);
        EXPECT_TRUE(properties->isVisible());
        EXPECT_EQ(properties->PhotoIndex(), 1);
        properties->close();
        EXPECT_FALSE(f.grid->EditMode());
        EXPECT_EQ(f.grid->findChild<QLineEdit*>(), nullptr);

        gridinput::ClickCell(*f.grid, col, 2);
        const std::vector<int> selected = f.pane->GetSelectedRows();
        gridinput::Type(*f.grid, QStringLiteral("pIMG3"));
        EXPECT_FALSE(f.grid->EditMode());
        EXPECT_EQ(f.grid->findChild<QLineEdit*>(), nullptr);
        EXPECT_EQ(f.Cell(col, 2), before);
        EXPECT_EQ(f.pane->GetSelectedRows(), selected);
        EXPECT_EQ(f.grid->ActiveRow(), 2);
    }
    // Nothing of it reached the project.
    EXPECT_EQ(f.Reread()[1].sourceName, QStringLiteral("IMG_2.JPG"));
}

TEST(PhotoListInput, DragsShiftAndCtrlSelectByThePanesRulesAndNothingElseIsTinted)
{
    ListFrame f(8);
    const int col = app::kColFileName;
    struct Case
    {
        const char* what;
        std::function<void()> input;
        std::vector<int> selected;  // sorted
    };
    const Case cases[] = {
        {"a drag over rows 2 to 5", [&] { gridinput::DragRows(*f.grid, col, 2, 5); }, {2, 3, 4, 5}},
        {"a drag up from 7 to 4", [&] { gridinput::DragRows(*f.grid, col, 7, 4); }, {4, 5, 6, 7}},
        {"a drag from 6 up to 3 and back to 5",
         [&] {
             QTest::mousePress(f.grid->viewport(), Qt::LeftButton, {},
                               gridinput::CellCentre(*f.grid, col, 6));
             for (const int row : {5, 4, 3, 4, 5})
                 QTest::mouseMove(f.grid->viewport(), gridinput::CellCentre(*f.grid, col, row));
             QTest::mouseRelease(f.grid->viewport(), Qt::LeftButton, {},
                                 gridinput::CellCentre(*f.grid, col, 5));
         },
         {5, 6}},
        {"a click on 2, then Shift+click on 6",
         [&] {
             gridinput::ClickCell(*f.grid, col, 2);
             gridinput::ClickCell(*f.grid, col, 6, Qt::ShiftModifier);
         },
         {2, 3, 4, 5, 6}},
        {"then Ctrl+click on 4 takes it away",
         [&] { gridinput::ClickCell(*f.grid, col, 4, Qt::ControlModifier); },
         {2, 3, 5, 6}},
        {"then Ctrl+click on 8 adds it",
         [&] { gridinput::ClickCell(*f.grid, col, 8, Qt::ControlModifier); },
         {2, 3, 5, 6, 8}},
        {"a plain click on the active row 8 leaves it selected alone",
         [&] { gridinput::ClickCell(*f.grid, col, 8); },
         {8}},
        {"a click on 3, then Enter moves down to 4",
         [&] {
             gridinput::ClickCell(*f.grid, col, 3);
             QTest::keyClick(f.grid, Qt::Key_Return);
         },
         {4}},
        {"then a click on 6 leaves no tint where Enter went",
         [&] { gridinput::ClickCell(*f.grid, col, 6); },
         {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.input();
        SettleEvents();
        EXPECT_EQ(f.pane->GetSelectedRows(true), c.selected);
        EXPECT_EQ(f.Flagged(), c.selected);
        // The pane's yellow on the numbers of the selected rows; every other cell keeps its white (the
        // active cell alone has its frame).
        const std::map<std::pair<int, int>, QColor> shown = f.Shown({app::kColPhotoNumber, col}, 8);
        for (int row = 1; row <= 8; ++row) {
            const bool selected = std::find(c.selected.begin(), c.selected.end(), row) != c.selected.end();
            EXPECT_EQ(shown.at({app::kColPhotoNumber, row}),
                      selected ? QColor(255, 242, 0) : QColor(Qt::white))
                << "row " << row;
            if (row != f.grid->ActiveRow()) {
                EXPECT_EQ(shown.at({col, row}), QColor(Qt::white)) << "row " << row;
            }
        }
    }

    // The delete button asks about the four photos a drag selected.
    gridinput::DragRows(*f.grid, col, 2, 5);
    f.prompts.clear();
    f.prompts.QueueAnswer(app::PromptAnswer::Cancel);
    QTest::mouseClick(f.pane->Button(app::kButtonDelete), Qt::LeftButton);
    ASSERT_FALSE(f.prompts.asked().empty());
    EXPECT_EQ(f.prompts.asked()[0].text, QStringLiteral("選択している写真4枚を削除します。"));
    EXPECT_EQ(f.Photos().size(), 8u);
}

TEST(PhotoListInput, TheMouseStandsAtTheRightEdgeOfTheThumbnailColumn)
{
    ListFrame f(3);
    auto* hint = f.pane->findChild<QLabel*>(QStringLiteral("PhotoListMouseHint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(hint->pixmap().isNull());
    QHeaderView* header = f.grid->horizontalHeader();
    const int section = app::kColThumbnail - 1;
    const QPoint right = header->viewport()->mapTo(
        f.pane, QPoint(header->sectionViewportPosition(section) + header->sectionSize(section), 0));
    EXPECT_NEAR(hint->geometry().right(), right.x(), 2);
    EXPECT_GE(hint->geometry().top(), header->mapTo(f.pane, QPoint(0, 0)).y());
    EXPECT_LE(hint->geometry().bottom(), header->mapTo(f.pane, QPoint(0, header->height())).y());

    // In a narrow window the list scrolls sideways: the End key takes it to its last column, and the
    // picture goes with the thumbnail column out of view.
    f.frame->resize(f.frame->minimumWidth(), 800);
    SettleEvents();
    gridinput::ClickCell(*f.grid, app::kColFileName, 1);
    QTest::keyClick(f.grid, Qt::Key_End);
    SettleEvents();
    ASSERT_LT(header->sectionViewportPosition(section) + header->sectionSize(section), 0);
    EXPECT_FALSE(hint->isVisible());
    QTest::keyClick(f.grid, Qt::Key_Home);
    SettleEvents();
    EXPECT_TRUE(hint->isVisible());
}

// A fill that finds the first row active and nothing selected clears the selection as a click on no row
// does: the strip of overlapping marks goes.
TEST(PhotoListInput, AFillWithTheFirstRowActiveAndNothingSelectedHidesTheStrip)
{
    ListFrame f(4);
    const std::vector<int> ids = f.Ids();
    f.pane->SetOverlapPhotos({ids[0], ids[1]});
    ASSERT_TRUE(f.pane->OverlapStrip()->isVisibleTo(f.pane));
    ASSERT_EQ(f.grid->ActiveRow(), 1);
    // The selection is let go while the first row stays the active one (the photo's flag alone).
    (void)f.document.Change(ProjectChange::Selection, [](Project& project) {
        project.photos.ClearSelection();
        return true;
    });
    f.rows = {};
    f.grid->SetActiveCell(1, 1);
    f.pane->FillList();
    EXPECT_FALSE(f.pane->OverlapStrip()->isVisibleTo(f.pane));
    EXPECT_TRUE(f.pane->OverlapStrip()->Ids().empty());
    EXPECT_LT(f.grid->ActiveRow(), 1);
}
