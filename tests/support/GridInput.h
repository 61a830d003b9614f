#pragma once

// A user's mouse and keys on a grid (app::CSpread7U): clicks, double clicks, drags and right clicks at a
// cell's rectangle on the grid's viewport, clicks on a column's header, letters typed into the focused
// grid. The grid's window is shown first when it is not, so that its cells have their places on screen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <vector>

#include "app/controls/Spread7U.h"

namespace gridinput {

// Makes the window the active one and waits until the widgets know it too (the window system tells the
// window first), with a bound only a hang reaches: keys and focus then go where the test sends them.
inline void Activate(QWidget* window)
{
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    for (int turn = 0; turn < 1000 && QApplication::activeWindow() != window; ++turn)
        QTest::qWait(10);
}

// Shows the grid's window (offscreen in the tests) and lets it lay itself out.
inline void Show(app::CSpread7U& grid)
{
    QWidget* window = grid.window();
    if (!window->isVisible()) {
        // Shown and made the active window before going on, so that no activation is still under way
        // when the test turns to another window.
        window->show();
        (void)QTest::qWaitForWindowExposed(window);
        Activate(window);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The centre of cell (col, row), 1-based, in the viewport's coordinates; the grid scrolls to it first.
inline QPoint CellCentre(app::CSpread7U& grid, int col, int row)
{
    Show(grid);
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}

inline void ClickCell(app::CSpread7U& grid, int col, int row, Qt::KeyboardModifiers keys = {})
{
    const QPoint at = CellCentre(grid, col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, at);
}

// Two clicks in a row, as the window system delivers them: press, release, double-click press, release.
inline void DoubleClickCell(app::CSpread7U& grid, int col, int row, Qt::KeyboardModifiers keys = {})
{
    const QPoint at = CellCentre(grid, col, row);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, keys, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, keys, at);
}

// Presses the left button on (col, first), moves it over every row to (col, last) and lets go there.
inline void DragRows(app::CSpread7U& grid, int col, int first, int last, Qt::KeyboardModifiers keys = {})
{
    QTest::mousePress(grid.viewport(), Qt::LeftButton, keys, CellCentre(grid, col, first));
    const int step = last >= first ? 1 : -1;
    for (int row = first + step; row != last + step; row += step)
        QTest::mouseMove(grid.viewport(), CellCentre(grid, col, row));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, keys, CellCentre(grid, col, last));
}

// The right button on a cell: its press, the menu request the window system sends with it, and its
// release. A menu opened for it is answered by the hand arranged first with UserInput.h's WhenPopupOpens:
// the call returns once the menu has closed (after three seconds at most when nothing answers it).
inline void RightClickCell(app::CSpread7U& grid, int col, int row)
{
    const QPoint at = CellCentre(grid, col, row);
    QTest::mousePress(grid.viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(grid.viewport(), &menu);
    QTest::mouseRelease(grid.viewport(), Qt::RightButton, {}, at);
    for (int waited = 0; waited < 3000 && QApplication::activePopupWidget(); waited += 10)
        QTest::qWait(10);
}

// A click on the header of column `col`.
inline void ClickHeader(app::CSpread7U& grid, int col, Qt::KeyboardModifiers keys = {})
{
    Show(grid);
    QHeaderView* header = grid.horizontalHeader();
    const QPoint at(header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, at);
}

// The colours a user sees in the top right corners of the cells (col, row), away from their texts and
// check boxes, in the order given, read from one picture of the grid: a picture for each cell would draw
// the whole grid again every time. The cells must all be in view together.
inline std::vector<QColor> ShownColours(app::CSpread7U& grid, const std::vector<QPoint>& cells)
{
    std::vector<QModelIndex> indexes;
    for (const QPoint& cell : cells)
        indexes.push_back(grid.indexAt(CellCentre(grid, cell.x(), cell.y())));
    // Read after the last scroll, so that each rectangle is where the picture shows its cell.
    std::vector<QPoint> corners;
    for (const QModelIndex& index : indexes) {
        const QRect cell = grid.visualRect(index);
        corners.emplace_back(cell.right() - 3, cell.top() + 3);
        EXPECT_TRUE(grid.viewport()->rect().contains(corners.back()))
            << "cell " << index.column() + 1 << "," << index.row() + 1 << " is out of view";
    }
    const QImage picture = grid.viewport()->grab().toImage();
    std::vector<QColor> colours;
    for (const QPoint& corner : corners)
        colours.push_back(picture.pixelColor(corner));
    return colours;
}

// The colour a user sees in the top right corner of cell (col, row), away from its text and its check box.
inline QColor ShownColour(app::CSpread7U& grid, int col, int row)
{
    return ShownColours(grid, {QPoint(col, row)}).front();
}

// The colour below the last row, where the grid has no cells.
inline QColor EmptyAreaColour(app::CSpread7U& grid)
{
    Show(grid);
    const int below = grid.Rows() == 0
                          ? 4
                          : grid.rowViewportPosition(grid.Rows() - 1) + grid.rowHeight(grid.Rows() - 1) + 4;
    return grid.viewport()->grab().toImage().pixelColor(4, below);
}

// Letters typed with the grid focused, each key to the widget that has the focus when it is pressed (an
// editor the first letter may have opened takes the rest).
inline void Type(app::CSpread7U& grid, const QString& text)
{
    Show(grid);
    Activate(grid.window());
    grid.setFocus();
    for (const QChar letter : text) {
        QWidget* focused = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
        QTest::keyClicks(focused, QString(letter));
    }
}

// A click on the check box of cell (col, row), where the grid's style draws it.
inline void ClickCheckBox(app::CSpread7U& grid, int col, int row, Qt::KeyboardModifiers keys = {})
{
    Show(grid);
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    grid.scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(grid.viewport());
    option.rect = grid.visualRect(index);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.widget = &grid;
    const QRect box = grid.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &grid);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, keys, box.center());
}

}  // namespace gridinput
