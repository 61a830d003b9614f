// The photo list's row colours through a run of selections and changes: the list paints again only the rows
// whose colour changed, so every row's colours are read back after each step against what they must be.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <functional>

#include "../frame/PhotoFrameFixture.h"
#include "SettleEvents.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"

namespace {

QColor Colour(app::CSpread7U& grid, int col, int row)
{
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.BackColor();
}

// Every row's colours: the number columns yellow when selected, else white; the position grey without one.
void ExpectColours(PhotoFrame& f, app::CSpread7U& grid)
{
    const std::vector<int> selected = f.frame->PhotoListPane().GetSelectedRows();
    for (int row = 1; row <= int(f.Photos().size()); ++row) {
        const bool on = std::find(selected.begin(), selected.end(), row) != selected.end();
        const QColor number = on ? QColor(255, 242, 0) : QColor(Qt::white);
        EXPECT_EQ(Colour(grid, app::kColPhotoNumber, row), number) << "row " << row;
        EXPECT_EQ(Colour(grid, app::kColMapNumber, row), number) << "row " << row;
        EXPECT_EQ(Colour(grid, app::kColPlaced, row), QColor(Qt::white)) << "row " << row;
        EXPECT_EQ(Colour(grid, app::kColThumbnail, row), QColor(230, 230, 230)) << "row " << row;
        const bool placedOnGlobe = f.Photos()[size_t(row - 1)].HasPosition();
        EXPECT_EQ(Colour(grid, app::kColPosition, row), placedOnGlobe ? QColor(Qt::white) : QColor(225, 225, 225))
            << "row " << row;
    }
}

// A click on a row's file name cell, as the user's mouse gives it to the grid.
void ClickRow(app::CSpread7U& grid, int row)
{
    grid.scrollToItem(grid.item(row - 1, app::kColFileName - 1));
    const QRect cell = grid.visualItemRect(grid.item(row - 1, app::kColFileName - 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

TEST(PhotoPaneColours, EveryRowKeepsItsColoursThroughSelectionsAndChanges)
{
    PhotoFrame f(7);
    f.SetPositions({35.1, kUnset, 35.3, kUnset, 35.5, 35.6, kUnset});
    f.frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
    SettleEvents();
    app::CPanePhotoDlg& pane = f.frame->PhotoListPane();
    app::CSpread7U& grid = *pane.Grid();
    const auto photoId = [&f](int row) { return f.Photos()[size_t(row - 1)].id; };
    // Each step as a user or the program makes it, and the rows it leaves selected.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> rows;
    };
    const Step steps[] = {
        {"a click on row 3", [&] { ClickRow(grid, 3); }, {3}},
        {"a click on row 5", [&] { ClickRow(grid, 5); }, {5}},
        {"Ctrl+A in the list",
         [&] {
             grid.setFocus();
             QTest::keyClick(&grid, Qt::Key_A, Qt::ControlModifier);
         },
         {1, 2, 3, 4, 5, 6, 7}},
        {"the program selects row 2",
         [&] { f.frame->SendAppMessage(app::kMsgSelectPhoto, photoId(2)); }, {2}},
        {"rows 1, 2, 6 and 7 selected", [&] { pane.SetSelectedPhotos({1, 2, 6, 7}); }, {1, 2, 6, 7}},
        {"a position comes to selected row 2 and goes from unselected row 3",
         [&] {
             ASSERT_TRUE(f.document
                             .Change(ProjectNotice(ProjectChange::Photos, {photoId(2), photoId(3)}),
                                     [](Project& project) {
                                         project.photos.photos[1].position = fe::geo::GeoPoint(139.5, 35.2);
                                         project.photos.photos[2].position = fe::geo::GeoPoint(kUnset, kUnset);
                                         return true;
                                     })
                             .Ok());
         },
         {1, 2, 6, 7}},
        {"a click on row 4", [&] { ClickRow(grid, 4); }, {4}},
        {"none selected", [&] { pane.SetSelectedPhotos({}); }, {}},
    };
    ExpectColours(f, grid);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        SettleEvents();
        std::vector<int> rows = pane.GetSelectedRows();
        std::sort(rows.begin(), rows.end());
        ASSERT_EQ(rows, step.rows);
        ExpectColours(f, grid);
    }
}

}  // namespace
