// The grid's events as its callers see them, driven through real key and mouse input offscreen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <map>

#include "SourceFiles.h"
#include "app/controls/Spread7U.h"
#include "app/controls/SpreadCells.h"

using namespace app;

namespace {

// Fixture: a shown, active grid of 3 columns by 4 rows with keyboard focus, so that QTest key and
// mouse input reaches it the way user input would.
class SpreadGridTest : public ::testing::Test
{
protected:
    // The grid's shape is set before show(), so visualRect has laid-out cells to report. The
    // ASSERT stops the test if the window never becomes active, because every key test below
    // depends on the grid having focus.
    void SetUp() override
    {
        grid.SetCols(3);
        grid.SetRows(4);
        grid.resize(420, 220);
        grid.show();
        grid.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
    }

    // Turns the grid's 1-based column and row into the model's 0-based row and column and returns
    // that cell's centre in viewport coordinates; for example, (3, 4) becomes index(3, 2).
    QPoint CellCentre(int col, int row)
    {
        return grid.visualRect(grid.model()->index(row - 1, col - 1)).center();
    }

    // Types text into the active cell through the keyboard and commits it with Enter.
    void TypeIntoActiveCell(const QString& text)
    {
        // Only the first character goes to the grid itself, which should open an editor; the rest
        // goes to whichever widget then has focus. An ASSERT inside a void helper only returns
        // from the helper, so callers see their later expectations fail.
        QTest::keyClicks(&grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, &grid) << "typing did not open a cell editor";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The cell editor commits on the event loop.
        QCoreApplication::processEvents();
    }

    // gtest builds a fresh fixture for each TEST_F, so column kinds, locks and handlers set by one
    // test never reach another.
    CSpread7U grid;
};

// Text put by the program through SetSpreadCellText or SetSpreadCellInt must raise no Change. A
// keyboard edit raises exactly one, and the editor is closed once Enter commits.
TEST_F(SpreadGridTest, CellChangedFiresOnceForAUserEditAndNeverForPuts)
{
    QSignalSpy changes(&grid, &CSpread7U::Change);
    SetSpreadCellText(grid, 2, 3, QStringLiteral("put by the program"));
    SetSpreadCellInt(grid, 1, 1, 42, QString());
    EXPECT_EQ(changes.count(), 0);

    grid.SetActiveCell(2, 1);
    TypeIntoActiveCell(QStringLiteral("123"));
    ASSERT_EQ(changes.count(), 1);
    // Change carries the column first and then the row: 2 and 1 for the edit made at
    // SetActiveCell(2, 1).
    EXPECT_EQ(changes[0][0].toInt(), 2);
    EXPECT_EQ(changes[0][1].toInt(), 1);
    EXPECT_EQ(GetSpreadCellText(grid, 2, 1), QStringLiteral("123"));
    EXPECT_FALSE(grid.EditMode());
}

// The handler sets *cancel for every leave. Both the Down key and the click on (3, 4) must still
// raise LeaveCell with the old and new positions, but (1, 2) stays active.
TEST_F(SpreadGridTest, CancelledLeaveKeepsTheActiveCellForKeysAndMouse)
{
    grid.SetActiveCell(1, 2);
    QList<QList<int>> leaves;
    QObject::connect(&grid, &CSpread7U::LeaveCell,
                     [&](int col, int row, int newCol, int newRow, bool* cancel) {
                         leaves.append({col, row, newCol, newRow});
                         *cancel = true;
                     });

    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(3, 4));
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_EQ(grid.ActiveRow(), 2);
    ASSERT_EQ(leaves.size(), 2);
    // Down from column 1, row 2 targets row 3 in the same column, and the click targets column 3,
    // row 4.
    EXPECT_EQ(leaves[0], (QList<int>{1, 2, 1, 3}));
    EXPECT_EQ(leaves[1], (QList<int>{1, 2, 3, 4}));
}

// The test runs in two phases. While LeaveCell allows moves, the check box inside grid cell (3, 3)
// is found by probing with clicks. Then, with leaves refused, a click on that same point must
// neither toggle the box nor move the active cell.
TEST_F(SpreadGridTest, ACheckBoxInACellThatCannotBeEnteredDoesNotToggle)
{
    grid.SetCol(3);
    grid.SetColKind(SpreadCellKind::Check);
    bool refuse = false;
    QObject::connect(&grid, &CSpread7U::LeaveCell,
                     [&](int, int, int, int, bool* cancel) { *cancel = refuse; });
    QSignalSpy toggles(&grid, &CSpread7U::ButtonClicked);

    // Find where the check box is drawn by clicking across the cell while it may be entered.
    const QRect cell = grid.visualRect(grid.model()->index(2, 2));
    QPoint box;
    // Steps 2 pixels at a time across the middle of the cell until the first ButtonClicked, so the
    // test does not depend on where the style draws the indicator; box keeps the point that hit.
    for (int x = cell.left() + 2; x < cell.right() && toggles.isEmpty(); x += 2) {
        box = QPoint(x, cell.center().y());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box);
    }
    ASSERT_EQ(toggles.count(), 1);

    // Back elsewhere; now the cell cannot be entered, and a click on its box changes nothing.
    grid.SetActiveCell(1, 1);
    refuse = true;
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(toggles.count(), 1);
    // The state is still 1 from the first, accepted click, so the refused click changed nothing.
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 3), 1);
    EXPECT_EQ(grid.ActiveRow(), 1);
}

// LeaveCell must be raised before Click, and the click must end with the clicked cell (2, 3)
// active.
TEST_F(SpreadGridTest, AllowedLeaveComesBeforeTheClickAndMovesTheCell)
{
    grid.SetActiveCell(1, 1);
    QStringList order;
    QObject::connect(&grid, &CSpread7U::LeaveCell,
                     [&](int, int, int, int, bool*) { order << QStringLiteral("leave"); });
    QObject::connect(&grid, &CSpread7U::Click,
                     [&](int col, int row) { order << QStringLiteral("click %1,%2").arg(col).arg(row); });
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 3));
    EXPECT_EQ(order, (QStringList{QStringLiteral("leave"), QStringLiteral("click 2,3")}));
    EXPECT_EQ(grid.ActiveCol(), 2);
    EXPECT_EQ(grid.ActiveRow(), 3);
}

// SetCol and SetRow choose the cell that SetLock applies to. After that, every way into editing
// must be refused and the text kept: SetEditMode, editItem on item(1, 1) (0-based, the same cell),
// a double click and typing.
TEST_F(SpreadGridTest, LockedCellsDoNotEdit)
{
    SetSpreadCellText(grid, 2, 2, QStringLiteral("fixed"));
    grid.SetCol(2);
    grid.SetRow(2);
    grid.SetLock(true);
    EXPECT_TRUE(grid.Lock());

    grid.SetActiveCell(2, 2);
    grid.SetEditMode(true);
    EXPECT_FALSE(grid.EditMode());
    grid.editItem(grid.item(1, 1));
    EXPECT_FALSE(grid.EditMode());
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    EXPECT_FALSE(grid.EditMode());
    QTest::keyClicks(&grid, QStringLiteral("x"));
    EXPECT_FALSE(grid.EditMode());
    EXPECT_EQ(GetSpreadCellText(grid, 2, 2), QStringLiteral("fixed"));

    // An unlocked neighbour still edits.
    grid.SetActiveCell(3, 2);
    grid.SetEditMode(true);
    EXPECT_TRUE(grid.EditMode());
}

// The handler receives the key code by pointer and sets it to 0 for Delete and X to swallow those
// keys. The second argument carries modifier bits such as kCtrlBit.
TEST_F(SpreadGridTest, KeyDownReportsKeyCodesAndCanSwallowTheKey)
{
    grid.SetActiveCell(1, 1);
    QList<QPair<int, int>> keys;
    QObject::connect(&grid, &CSpread7U::KeyDown, [&](int* code, int shift) {
        keys.append({*code, shift});
        if (*code == kKeyDelete || *code == 'X')
            *code = 0;
    });
    QTest::keyClick(&grid, Qt::Key_Delete);
    QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&grid, Qt::Key_X);
    // Ctrl+A arrives as the Ctrl key going down, then 'A' with Ctrl held.
    ASSERT_EQ(keys.size(), 4);
    // Delete is reported as 46 with no modifiers, and 'A' as 65, its character code, with kCtrlBit
    // set.
    EXPECT_EQ(keys[0], qMakePair(46, 0));
    EXPECT_EQ(keys[1], qMakePair(int(kKeyControl), int(kCtrlBit)));
    EXPECT_EQ(keys[2], qMakePair(65, int(kCtrlBit)));
    // X is still reported before the handler swallows it; only its code is checked.
    EXPECT_EQ(keys[3].first, 'X');
    // The swallowed letter did not open an editor.
    EXPECT_FALSE(grid.EditMode());
}

// Puts by the program change the state silently: 1 reads back as checked, and 2 is expected to
// read back as 0. A user toggle, by Space or by the accessibility toggle action, raises
// ButtonClicked with the column, the row and the new state.
TEST_F(SpreadGridTest, CheckCellsToggleByUserWithAnEventButNotByPuts)
{
    grid.SetCol(3);
    grid.SetColKind(SpreadCellKind::Check);
    QSignalSpy toggles(&grid, &CSpread7U::ButtonClicked);
    SetSpreadCellCheck(grid, 3, 2, 1);
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 2), 1);
    SetSpreadCellCheck(grid, 3, 2, 2);
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 2), 0);
    EXPECT_EQ(toggles.count(), 0);

    grid.SetActiveCell(3, 2);
    QTest::keyClick(&grid, Qt::Key_Space);
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_EQ(toggles[0], (QList<QVariant>{3, 2, 1}));
    // A checked cell's text reads "1".
    EXPECT_EQ(GetSpreadCellText(grid, 3, 2), QStringLiteral("1"));

    // Assistive technology's toggle reaches the owner as the key does.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // The accessible table's cellAt is 0-based and takes the row first, so (1, 2) is the grid's
    // column 3, row 2.
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 2);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->actionInterface(), nullptr);
    cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles[1], (QList<QVariant>{3, 2, 0}));
    EXPECT_EQ(GetSpreadCellCheck(grid, 3, 2), 0);

    // A locked check cell does not toggle.
    grid.SetCol(3);
    grid.SetRow(2);
    grid.SetLock(true);
    QTest::keyClick(&grid, Qt::Key_Space);
    EXPECT_EQ(toggles.count(), 2);
}

// A dialog may set a column's kind before the grid has that many columns; the cells get the kind
// when the column is made.
TEST_F(SpreadGridTest, AColumnKindSetAheadAppliesWhenTheColumnIsMade)
{
    // Column 5 does not exist yet when its kind is set. SetCols(5) then creates it, and item(3,
    // 4), which is row 4 of column 5, must carry a check state.
    grid.SetCol(5);
    grid.SetColKind(SpreadCellKind::Check);
    grid.SetCols(5);
    SetSpreadCellCheck(grid, 5, 4, 1);
    EXPECT_EQ(GetSpreadCellCheck(grid, 5, 4), 1);
    EXPECT_TRUE(grid.item(3, 4)->data(Qt::CheckStateRole).isValid());
}

// kSpreadHeader addresses the header row or the header column, and ordinary rows and columns count
// from 1. Puts at column 4 or row 0 fall outside the grid and must not grow it.
TEST_F(SpreadGridTest, HeadersAreAddressedAsMinus1000AndRowsFromOne)
{
    SetSpreadCellText(grid, 2, kSpreadHeader, QStringLiteral("名称"));
    SetSpreadCellText(grid, kSpreadHeader, 3, QStringLiteral("三"));
    SetSpreadCellText(grid, 1, 1, QStringLiteral("first"));
    SetSpreadCellText(grid, 3, 4, QStringLiteral("last"));
    SetSpreadCellText(grid, 4, 1, QStringLiteral("outside"));
    SetSpreadCellText(grid, 1, 0, QStringLiteral("outside"));

    ASSERT_NE(grid.horizontalHeaderItem(1), nullptr);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("名称"));
    EXPECT_EQ(grid.verticalHeaderItem(2)->text(), QStringLiteral("三"));
    EXPECT_EQ(GetSpreadCellText(grid, 2, kSpreadHeader), QStringLiteral("名称"));
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("first"));
    EXPECT_EQ(grid.item(3, 2)->text(), QStringLiteral("last"));
    EXPECT_EQ(grid.Cols(), 3);
    EXPECT_EQ(grid.Rows(), 4);

    // A colour on the header column of a row keeps its row number.
    SetSpreadBlockBackColor(grid, kSpreadHeader, 1, 2, 2, QColor(255, 242, 0));
    EXPECT_EQ(grid.verticalHeaderItem(0)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid.item(1, 1)->background().color(), QColor(255, 242, 0));
    EXPECT_EQ(grid.item(0, 2), nullptr);

    grid.SetActiveCell(2, 3);
    EXPECT_EQ(grid.ActiveCol(), 2);
    EXPECT_EQ(grid.ActiveRow(), 3);
    // Making the header corner active leaves no selection, and ActiveRow then reads 0.
    grid.SetActiveCell(kSpreadHeader, kSpreadHeader);
    EXPECT_EQ(grid.ActiveRow(), 0);
    EXPECT_TRUE(grid.selectedRanges().isEmpty());
}

// Grabs the viewport and checks its pixels. The picture cell's centre must show the pixmap's red
// while the empty cell below it stays white, and the check cells are compared as whole images.
TEST_F(SpreadGridTest, PictureAndCheckCellsPaint)
{
    grid.SetCol(1);
    grid.SetColKind(SpreadCellKind::Picture);
    grid.SetCol(3);
    grid.SetColKind(SpreadCellKind::Check);
    grid.SetRowHeight(-1, 30);
    QPixmap red(16, 12);
    red.fill(Qt::red);
    grid.SetCol(1);
    grid.SetRow(2);
    grid.SetCellPicture(red);
    SetSpreadCellCheck(grid, 3, 1, 1);
    // Keeps the current cell off every cell this test samples.
    grid.SetActiveCell(2, 4);

    const QImage shot = grid.viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(CellCentre(1, 2))), QColor(Qt::red));
    EXPECT_EQ(QColor(shot.pixel(CellCentre(1, 3))), QColor(Qt::white));

    const QRect checked = grid.visualRect(grid.model()->index(0, 2));
    const QRect unchecked = grid.visualRect(grid.model()->index(1, 2));
    // The checked cell (3, 1) must look different from the unchecked (3, 2). The unchecked check
    // cell must also differ from the plain cell (1, 4), which shows that a box is drawn even when
    // unchecked.
    EXPECT_NE(shot.copy(checked), shot.copy(unchecked)) << "a checked cell looks like an unchecked one";
    EXPECT_NE(shot.copy(unchecked), shot.copy(grid.visualRect(grid.model()->index(3, 0))))
        << "an unchecked check cell shows no box";

    // A null picture clears the cell.
    grid.SetCol(1);
    grid.SetRow(2);
    grid.SetCellPicture(QPixmap());
    const QImage cleared = grid.viewport()->grab().toImage();
    EXPECT_EQ(QColor(cleared.pixel(CellCentre(1, 2))), QColor(Qt::white));
}

// The locked cell (1, 1) shows the locked back colour. The block from (2, 1) to (3, 2) colours (3,
// 2) but not (3, 3) just below it, and the header corner is made active so the current-cell
// highlight sits on none of the sampled cells.
TEST_F(SpreadGridTest, LockedBackColourAndBlockColoursShow)
{
    grid.SetLockedBackColor(QColor(225, 225, 225));
    grid.SetCol(1);
    grid.SetRow(1);
    grid.SetLock(true);
    SetSpreadBlockBackColor(grid, 2, 1, 3, 2, QColor(255, 255, 207));
    grid.SetActiveCell(kSpreadHeader, kSpreadHeader);
    const QImage shot = grid.viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(CellCentre(1, 1))), QColor(225, 225, 225));
    EXPECT_EQ(QColor(shot.pixel(CellCentre(3, 2))), QColor(255, 255, 207));
    EXPECT_EQ(QColor(shot.pixel(CellCentre(3, 3))), QColor(Qt::white));
}

// SetEventEnabled switches a single event kind. A click while it is off raises nothing, and once
// it is on again a click is counted.
TEST_F(SpreadGridTest, SwitchedOffEventsStaySilent)
{
    QSignalSpy clicks(&grid, &CSpread7U::Click);
    grid.SetEventEnabled(kSpreadEventClick, false);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_EQ(clicks.count(), 0);
    grid.SetEventEnabled(kSpreadEventClick, true);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(2, 1));
    EXPECT_EQ(clicks.count(), 1);
}

// TopLeftChange reports the old left column and top row, then the new ones; only the new pair is
// checked. After scrolling to top row 10, row 2 is reported out of view.
TEST_F(SpreadGridTest, ScrollingAndRightClicksReportCells)
{
    grid.SetRows(40);
    QList<QList<int>> moves;
    QObject::connect(&grid, &CSpread7U::TopLeftChange, [&](int oldLeft, int oldTop, int newLeft, int newTop) {
        moves.append({oldLeft, oldTop, newLeft, newTop});
    });
    grid.SetTopRow(10);
    EXPECT_EQ(grid.TopRow(), 10);
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.back().mid(2), (QList<int>{1, 10}));
    EXPECT_TRUE(grid.IsCellInView(1, 10, false));
    EXPECT_FALSE(grid.IsCellInView(1, 2, true));

    QSignalSpy rightClicks(&grid, &CSpread7U::RightClick);
    const QPoint at = CellCentre(2, 11);
    // A context-menu event from the mouse at the centre of cell (2, 11) must be reported as one
    // RightClick.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &menu);
    ASSERT_EQ(rightClicks.count(), 1);
    // The first three arguments are expected to be 0, then column 2 and row 11.
    EXPECT_EQ(rightClicks[0].mid(0, 3), (QList<QVariant>{0, 2, 11}));
}

// Row -1 asks whether a column is in view, whichever rows show (column -1 the same for a row).
TEST_F(SpreadGridTest, MinusOneAsksAboutAWholeColumnOrRow)
{
    // The test expects column 2 in view and column 12 not, in a 420-pixel-wide grid. Column 13
    // lies past the last column and is never in view. With column -1, row 11 is below the top row
    // and in view, and row 2 is above it and not.
    grid.SetCols(12);
    grid.SetRows(40);
    grid.SetTopRow(10);
    EXPECT_TRUE(grid.IsCellInView(2, -1, true));
    EXPECT_TRUE(grid.IsCellInView(1, -1, false));
    EXPECT_FALSE(grid.IsCellInView(12, -1, true));
    EXPECT_TRUE(grid.IsCellInView(-1, 11, false));
    EXPECT_FALSE(grid.IsCellInView(-1, 2, true));
    EXPECT_FALSE(grid.IsCellInView(13, -1, true));
}

// Right within row 1 raises no LeaveRow; Down from row 1 to row 2 raises one.
TEST_F(SpreadGridTest, RowLeaveFiresOnlyWhenTheRowChanges)
{
    grid.SetActiveCell(1, 1);
    QList<QPair<int, int>> rows;
    QObject::connect(&grid, &CSpread7U::LeaveRow, [&](int row, int newRow, bool*) {
        rows.append({row, newRow});
    });
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(rows, (QList<QPair<int, int>>{{1, 2}}));
}

// currentCellChanged is Qt's own signal: its values are 0-based and row-first. A key, a mouse
// click and SetActiveCell each raise it exactly once.
TEST_F(SpreadGridTest, CurrentCellMovesAreAnnouncedForKeysMouseAndPuts)
{
    grid.SetActiveCell(1, 1);
    QList<QList<int>> moves;  // row, column, previous row, previous column (0-based, as QTableWidget)
    QObject::connect(&grid, &QTableWidget::currentCellChanged,
                     [&](int row, int col, int previousRow, int previousCol) {
                         moves.append({row, col, previousRow, previousCol});
                     });
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, CellCentre(3, 4));
    grid.SetActiveCell(1, 2);
    // Right from (1, 1) gives {0, 1, 0, 0}; the click on (3, 4) gives {3, 2, 0, 1};
    // SetActiveCell(1, 2) gives {1, 0, 3, 2}.
    EXPECT_EQ(moves, (QList<QList<int>>{{0, 1, 0, 0}, {3, 2, 0, 1}, {1, 0, 3, 2}}));
}

TEST_F(SpreadGridTest, SizesAreInTwips)
{
    grid.SetColWidth(1, 10);  // 10 units = 1200 twips = 80 pixels at 96 DPI
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_DOUBLE_EQ(grid.ColWidth(1), 10.0);
    grid.SetRowHeight(2, 18);  // 18 points = 360 twips = 24 pixels
    EXPECT_EQ(grid.rowHeight(1), 24);
    int x = 0, y = 0, w = 0, h = 0;
    // Width and height come back in twips. Column 4 lies outside the 3 columns, so the call
    // returns false.
    ASSERT_TRUE(grid.CellRectTwips(1, 2, &x, &y, &w, &h));
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 360);
    EXPECT_FALSE(grid.CellRectTwips(4, 1, &x, &y, &w, &h));
}

}  // namespace

// Every table the user types into or ticks is the grid: a paste into a cell and the toggle of a check cell
// have one place each (the grid's cell delegate). A source file that pastes, keeps check states or makes an
// item view of its own is one of these, each for the reason given.
TEST(SpreadGridSources, PastesTicksAndTablesGoThroughTheGrid)
{
    // Each kind pairs a regular expression with an allowlist that maps a file's path, as
    // SourcesUnder names it, to the reason that file may match. Any other file whose text matches
    // fails the test.
    const struct
    {
        const char* what;
        QRegularExpression pattern;
        std::map<QString, const char*> allowed;  // file → why it may
    } kinds[] = {
        {"a paste",
         QRegularExpression(
             QStringLiteral(R"(QKeySequence::Paste|\bpaste\(\)|clipboard\(\)->(text|mimeData)\()")),
         {{"src/app/controls/Spread7UInput.cpp", "the grid: Ctrl+V on a cell not being edited"},
          {"src/app/controls/SpreadCellDelegate.cpp", "the grid's one paste into a cell"},
          {"src/app/controls/ExpEdit.cpp",
           "the numeric and byte-bound field, no grid cell: its own paste rules"},
          {"src/app/ledger/ReportLocPhotoCommands.cpp",
           "the ledger's comment takes the clipboard as copied, lines and all, before the grid's paste"}}},
        {"a check state",
         QRegularExpression(
             QStringLiteral(R"(CheckStateRole|ItemIsUserCheckable|setCheckState|CheckIndicator)")),
         {{"src/app/controls/Spread7U.cpp", "the grid's check cells"},
          {"src/app/controls/SpreadCellDelegate.cpp", "the grid's mouse and key toggles of a check cell"},
          {"src/app/controls/SpreadAccessible.cpp",
           "tells assistive technology a check cell's state; its toggle goes through the grid's"}}},
        {"an item view",
         QRegularExpression(QStringLiteral(
             R"(new Q(TableWidget|TableView|TreeWidget|TreeView|ListWidget)\b|public Q(TableWidget|TableView|TreeWidget|TreeView|ListWidget|ListView)\b)")),
         {{"src/app/controls/Spread7U.h", "the grid itself"},
          {"src/app/thumbs/PhotoGridViewerDlg.h",
           "the thumbnail wall: pictures to open, nothing to type or tick"}}},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        QStringList found;
        // Allowlist entries match exact paths only, so a renamed or moved allowed file is reported
        // as found.
        for (const auto& [relative, text] : source_scan::SourcesUnder())
            if (text.contains(kind.pattern) && !kind.allowed.count(relative))
                found.append(relative);
        // The failure message lists every offending path, separated by spaces, under the kind
        // named by SCOPED_TRACE.
        EXPECT_TRUE(found.isEmpty()) << found.join(u' ').toStdString();
    }
}
