// The photo list: its cell texts, the orders of its header sorts, the selection rules of clicks, and the
// list in the frame over imported photos, following the document's notices.
#include <gtest/gtest.h>

#include <QDockWidget>

#include "../frame/PhotoFrameFixture.h"
#include "GridInput.h"
#include "SettleEvents.h"
#include "app/controls/Spread7U.h"
#include "app/defs/FrameMessages.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "model/PlacedPhoto.h"

namespace {

// Builds a photo record with the given id, position and direction. GeoPoint takes longitude first,
// so the latitude and longitude arguments are passed to it in swapped order.
PhotoRecord Photo(int id, double latitude, double longitude, double direction)
{
    PhotoRecord photo(id);
    photo.position = fe::geo::GeoPoint(longitude, latitude);
    photo.direction = direction;
    return photo;
}

// Reads a cell by moving the grid's current column and row and then reading Text. This leaves the
// grid's current cell on that spot, so a later BackColor read refers to the last cell set. Rows
// are counted from 1, and kSpreadHeader addresses the header.
QString Cell(app::CSpread7U* grid, int col, int row)
{
    grid->SetCol(col);
    grid->SetRow(row);
    return grid->Text();
}

}  // namespace

TEST(PhotoRows, CellTextsOfPositionsAndShotTimes)
{
    // A position is three lines: latitude and longitude with six decimals, right-aligned to 11
    // characters, then the direction with one decimal in 6 characters.
    EXPECT_EQ(app::PhotoPositionText(Photo(1, 35.5, 139.25, 90.0)),
              QStringLiteral("  35.500000\n 139.250000\n  90.0"));
    // A missing longitude turns both coordinate lines into "-" even though the latitude is set,
    // while the direction is still printed on its own.
    EXPECT_EQ(app::PhotoPositionText(Photo(1, 35.5, kUnset, 12.5)), QStringLiteral("-\n-\n  12.5"));
    EXPECT_EQ(app::PhotoPositionText(Photo(1, kUnset, kUnset, kUnset)), QStringLiteral("-\n-\n-"));

    PhotoRecord photo(1);
    EXPECT_EQ(app::PhotoShotText(photo), QStringLiteral("-"));
    photo.date = QStringLiteral("2023/04/05");
    EXPECT_EQ(app::PhotoShotText(photo), QStringLiteral("2023/04/05"));  // no trailing blank
    photo.time = QStringLiteral("09:08:07");
    EXPECT_EQ(app::PhotoShotText(photo), QStringLiteral("2023/04/05 09:08:07"));

    // Plane coordinates use two decimals in 11 characters, so 67.891 prints as 67.89. With the
    // first argument false, both lines are "-" whatever the values.
    EXPECT_EQ(app::PlaneXYText(true, -1234.5, 67.891), QStringLiteral("   -1234.50\n      67.89"));
    EXPECT_EQ(app::PlaneXYText(false, 0, 0), QStringLiteral("-\n-"));
}

TEST(PhotoRows, TheMapNumberSortPutsPlacedPhotosInNaturalOrderAndEnds)
{
    PlacedPhotoList placed;
    // Photos 1 and 3 get no entry, so they are the two unplaced photos that sort as "-".
    const std::pair<int, const char*> numbers[] = {{2, "P-9"}, {4, "P-10"}, {5, "P-1"}, {6, "P-2"}};
    for (const auto& [id, text] : numbers) {
        PlacedPhoto entry;
        entry.photoId = id;
        entry.numberText = QString::fromUtf8(text);
        ASSERT_TRUE(placed.Add(entry));
    }
    const auto sorted = [&placed](bool ascending) {
        std::vector<PhotoRecord> photos;
        for (int id = 1; id <= 6; ++id)
            photos.emplace_back(id);
        app::SortPhotosByMapNumber(photos, placed, ascending);
        std::vector<QString> keys;
        for (const PhotoRecord& photo : photos) {
            // IndexOfPhoto gives -1 for a photo that is not placed, and that case is shown as "-".
            const int index = placed.IndexOfPhoto(photo.id);
            keys.push_back(index >= 0 ? placed.NumberText(index) : QStringLiteral("-"));
        }
        return keys;
    };
    // Ascending puts the highest number first, so P-10 comes before P-9 by numeric rather than
    // text order, and the unplaced photos come last. Descending is the exact reverse, with the
    // unplaced photos first.
    EXPECT_EQ(sorted(true), std::vector<QString>({"P-10", "P-9", "P-2", "P-1", "-", "-"}));
    EXPECT_EQ(sorted(false), std::vector<QString>({"-", "-", "P-1", "P-2", "P-9", "P-10"}));

    // Lists of one or no photo: the sort ends at once.
    std::vector<PhotoRecord> one{PhotoRecord(2)};
    app::SortPhotosByMapNumber(one, placed, true);
    EXPECT_EQ(one.size(), 1u);
    std::vector<PhotoRecord> none;
    app::SortPhotosByMapNumber(none, placed, false);
    EXPECT_TRUE(none.empty());
}

TEST(PhotoRows, ClicksSelectToggleAndExtendRows)
{
    app::PhotoRowSelection s;
    // The second flag acts as Ctrl and the third as Shift, as the comments below show. A plain
    // click starts a new selection of one row.
    s.Toggle(3, false, false);
    s.Toggle(4, true, false);
    s.Toggle(5, true, false);
    ASSERT_TRUE(s.ExtendTo(8));  // one run 3..5: the anchor is its first row
    // Rows keeps the rows in the order they were added. The run 3..5 extended to 8 yields 3
    // through 8.
    EXPECT_EQ(s.Rows(), std::vector<int>({3, 4, 5, 6, 7, 8}));

    // The plain click on 3 resets the selection to row 3 alone, and Ctrl on 9 makes {3, 9}.
    // Extending to 6 from anchor 9 replaces everything with 6..9, and Sorted orders the rows for
    // the check.
    s.Toggle(3, false, false);
    s.Toggle(9, true, false);
    ASSERT_TRUE(s.ExtendTo(6));  // 3 and 9 are no run: the anchor is the row added last
    EXPECT_EQ(s.Sorted(), std::vector<int>({6, 7, 8, 9}));

    s.Toggle(7, true, false);  // Ctrl on a selected row takes just that one away
    EXPECT_EQ(s.Sorted(), std::vector<int>({6, 8, 9}));
    s.Toggle(2, false, true);  // Shift over a selection: the click itself changes nothing
    EXPECT_EQ(s.Sorted(), std::vector<int>({6, 8, 9}));
    s.Toggle(2, false, false);
    EXPECT_EQ(s.Rows(), std::vector<int>({2}));
    // Prune(5) keeps only rows 1 through 5: row 0 and row 7 fall out, and 1 and 5 stay in the
    // order Set gave them.
    s.Set({1, 5, 0, 7});
    s.Prune(5);
    EXPECT_EQ(s.Rows(), std::vector<int>({1, 5}));
    app::PhotoRowSelection empty;
    // With no row selected there is no anchor, so ExtendTo fails and selects nothing.
    EXPECT_FALSE(empty.ExtendTo(4));
}

TEST(PhotoPane, ListsThePhotosAndItsSelectionIsTheProgramsSelection)
{
    PhotoFrame f(3);
    auto* pane = qobject_cast<app::CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    ASSERT_NE(pane, nullptr);
    app::CSpread7U* grid = pane->Grid();
    // Rows counts only the photo rows: three photos give three rows, without the header.
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Cell(grid, app::kColPhotoNumber, 2), QStringLiteral("2"));
    EXPECT_EQ(Cell(grid, app::kColFileName, 3), f.Photos()[2].FileName());
    EXPECT_EQ(Cell(grid, app::kColSourceName, 1), QStringLiteral("IMG_1.JPG"));
    EXPECT_EQ(Cell(grid, app::kColPosition, 1), QStringLiteral("-\n-\n-"));
    grid->SetCol(app::kColPosition);
    grid->SetRow(1);
    EXPECT_EQ(grid->BackColor(), QColor(225, 225, 225));  // no position: grey

    // A click on row 2, then Ctrl+click on row 3: both photos carry the selection flag.
    gridinput::ClickCell(*grid, app::kColFileName, 2);
    gridinput::ClickCell(*grid, app::kColFileName, 3, Qt::ControlModifier);
    // Selected rows are 1-based, while f.Photos() below is indexed from 0, so row 2 is
    // Photos()[1].
    EXPECT_EQ(pane->GetSelectedRows(), std::vector<int>({2, 3}));
    EXPECT_FALSE(f.Photos()[0].flags & PhotoRecord::kFlagSelected);
    EXPECT_TRUE(f.Photos()[1].flags & PhotoRecord::kFlagSelected);
    EXPECT_TRUE(f.Photos()[2].flags & PhotoRecord::kFlagSelected);
    grid->SetCol(app::kColPhotoNumber);
    grid->SetRow(3);
    // The photo-number cell of a selected row is painted yellow, unlike the grey of a cell with no
    // position.
    EXPECT_EQ(grid->BackColor(), QColor(255, 242, 0));
    // The frame's rules see the selection: two valid rows may be deleted.
    f.frame->UpdateCommandStates();
    EXPECT_TRUE(f.frame->Action(app::kCmdDeletePhotos)->isEnabled());
    EXPECT_FALSE(f.frame->Action(app::kCmdClearLatLong)->isEnabled());  // neither has a position

    // The frame's SELECT_PHOTO reaches the list.
    EXPECT_EQ(f.frame->SendAppMessage(app::kMsgSelectPhoto, f.Photos()[0].id), 1);
    EXPECT_EQ(pane->GetSelectedRows(), std::vector<int>({1}));
    EXPECT_EQ(grid->ActiveRow(), 1);

    // An id that is not in the photo list empties the selection: it never falls back to the first row.
    const int missingIds[] = {f.Photos()[2].id + 100, -1, 0};
    // Each round first selects photo 2, so the clearing is seen starting from a non-empty
    // selection. The ids tried are one past the list, -1 and 0.
    for (int missing : missingIds) {
        f.frame->SendAppMessage(app::kMsgSelectPhoto, f.Photos()[1].id);
        ASSERT_EQ(pane->GetSelectedRows(), std::vector<int>({2}));
        EXPECT_EQ(f.frame->SendAppMessage(app::kMsgSelectPhoto, missing), 1) << missing;
        EXPECT_TRUE(pane->GetSelectedRows().empty()) << missing;
        // An active row below 1 means no photo row is active.
        EXPECT_LT(grid->ActiveRow(), 1) << missing;
        for (const PhotoRecord& photo : f.Photos())
            EXPECT_FALSE(photo.flags & PhotoRecord::kFlagSelected) << missing << " photo " << photo.id;
    }
    f.frame->UpdateCommandStates();
    EXPECT_FALSE(f.frame->Action(app::kCmdDeletePhotos)->isEnabled());
}

// A change of photos it names rewrites their rows alone; a change that names none, or one of the maps or the
// current map, fills the list once; a change of nothing the list shows leaves it as it is.
TEST(PhotoPane, FollowsANoticeByRewritingTheRowsItNamesOrByOneFill)
{
    PhotoFrame f(3);
    auto* pane = qobject_cast<app::CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    ASSERT_NE(pane, nullptr);
    const int second = f.Photos()[1].id;
    // One notice to send. kinds and photoIds make up the notice, fills is how many full refills it
    // must cause, and shown says whether row 2 ends with the new name.
    struct Case
    {
        const char* what;
        ProjectChanges kinds;
        std::vector<int> photoIds;
        int fills;
        bool shown;  // the row shows the change
    };
    const Case cases[] = {
        {"a photo named", ProjectChange::Photos, {second}, 0, true},
        {"its placing and the selection",
         ProjectChanges(ProjectChange::PlacedPhotos) | ProjectChange::Selection, {second}, 0, true},
        {"photos, none named", ProjectChange::Photos, {}, 1, true},
        {"a photo no longer listed among those named", ProjectChange::Photos, {second, second + 100}, 1, true},
        {"a named photo and the maps", ProjectChanges(ProjectChange::Photos) | ProjectChange::Maps, {second}, 1,
         true},
        {"the current map", ProjectChange::CurrentMap, {}, 1, true},
        {"the selection alone", ProjectChange::Selection, {second}, 0, false},
        {"the settings", ProjectChange::Settings, {}, 0, false},
    };
    // Each case writes a new name, so text left by an earlier case can never pass for this case's
    // change.
    int renamed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = Cell(pane->Grid(), app::kColSourceName, 2);
        const QString name = QStringLiteral("RENAMED_%1.JPG").arg(++renamed);
        const int fills = pane->FillCount();
        // The edit always renames the second photo whatever the notice declares, so each case
        // tests only how the pane reacts to the notice it is given.
        ASSERT_TRUE(f.document
                        .Change(ProjectNotice(c.kinds, c.photoIds),
                                [&name](Project& project) {
                                    project.photos.photos[1].sourceName = name;
                                    return true;
                                })
                        .Ok());
        // The pane's refill may be queued, so events are processed before the fills are counted.
        SettleEvents();
        EXPECT_EQ(pane->FillCount() - fills, c.fills);
        EXPECT_EQ(Cell(pane->Grid(), app::kColSourceName, 2), c.shown ? name : before);
    }
}

TEST(PhotoPane, HeaderClicksSortTheProjectAndMarkTheColumn)
{
    PhotoFrame f(3);
    auto* pane = qobject_cast<app::CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    ASSERT_NE(pane, nullptr);
    app::CSpread7U* grid = pane->Grid();
    gridinput::ClickCell(*grid, app::kColFileName, 2);
    ASSERT_EQ(pane->GetSelectedRows(), std::vector<int>({2}));
    gridinput::ClickHeader(*grid, app::kColFileName);  // the first click sorts descending
    EXPECT_EQ(f.Ids(), std::vector<int>({3, 2, 1}));
    // The sorted column's header gets a second line with ▼ for descending and ▲ for ascending.
    EXPECT_EQ(Cell(grid, app::kColFileName, app::kSpreadHeader), QStringLiteral("ファイル名\n▼"));
    EXPECT_EQ(Cell(grid, app::kColFileName, 1), f.Photos()[0].FileName());
    // The sort lets the selection go; the header press chose no row of its own.
    EXPECT_TRUE(pane->GetSelectedRows().empty());
    for (const PhotoRecord& photo : f.Photos())
        EXPECT_FALSE(photo.flags & PhotoRecord::kFlagSelected) << photo.id;
    gridinput::ClickHeader(*grid, app::kColFileName);
    EXPECT_EQ(f.Ids(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(Cell(grid, app::kColFileName, app::kSpreadHeader), QStringLiteral("ファイル名\n▲"));
    // A click on another column sorts that column descending first and clears the mark from the
    // previous column.
    gridinput::ClickHeader(*grid, app::kColSourceName);
    EXPECT_EQ(f.Ids(), std::vector<int>({3, 2, 1}));
    EXPECT_EQ(Cell(grid, app::kColFileName, app::kSpreadHeader), QStringLiteral("ファイル名"));
    // The photo order read back through Reread matches the sort, so the header sort changed the
    // project's own order and not just the view.
    std::vector<int> saved;
    for (const PhotoRecord& photo : f.Reread())
        saved.push_back(photo.id);
    EXPECT_EQ(saved, std::vector<int>({3, 2, 1}));
    // Columns without a sort: nothing, and no row becomes selected.
    gridinput::ClickHeader(*grid, app::kColPosition);
    EXPECT_EQ(f.Ids(), std::vector<int>({3, 2, 1}));
    EXPECT_TRUE(pane->GetSelectedRows().empty());
}

TEST(PhotoPane, TheMapNumbersFollowTheCurrentMap)
{
    // Two web maps, which the view shows alike; photo 1 is placed on the second only, as B1.
    PhotoFrame f(2);
    ASSERT_TRUE(f.document
                    .Change(ProjectChange::Maps,
                            [](Project& project) {
                                // Either map failing to be added makes the lambda return false,
                                // which the surrounding ASSERT then reports.
                                if (!project.maps.AddWebMap(2, Rect2(139.0, 35.0, 139.1, 35.1), 16, false) ||
                                    !project.maps.AddWebMap(2, Rect2(139.2, 35.0, 139.3, 35.1), 16, false))
                                    return false;
                                PlacedPhoto entry;
                                entry.photoId = project.photos.photos[0].id;
                                entry.numberText = QStringLiteral("B1");
                                // The entry goes straight into the second map's photo list, so
                                // only that map knows photo 1.
                                project.maps.maps[1].photos.entries.push_back(entry);
                                return true;
                            })
                    .Ok());
    auto* photos = qobject_cast<app::CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    auto* maps = qobject_cast<app::CPaneVarious*>(f.frame->FlowPane()->widget())->Maps();
    ASSERT_NE(photos, nullptr);
    // Choosing a map is a click on column 2 of the map pane's grid, at a 1-based row.
    const auto chooseMap = [maps](int row) { gridinput::ClickCell(*maps->Grid(), 2, row); };
    chooseMap(1);
    // A photo with no number on the current map shows an empty cell, not "-".
    EXPECT_EQ(Cell(photos->Grid(), app::kColMapNumber, 1), QString());
    chooseMap(2);
    EXPECT_EQ(Cell(photos->Grid(), app::kColMapNumber, 1), QStringLiteral("B1"));
    EXPECT_EQ(Cell(photos->Grid(), app::kColMapNumber, 2), QString());
    chooseMap(1);
    EXPECT_EQ(Cell(photos->Grid(), app::kColMapNumber, 1), QString());
}

TEST(PhotoPane, TheViewModeChoosesTheColumns)
{
    PhotoFrame f(1);
    auto* pane = qobject_cast<app::CPanePhotoDlg*>(f.frame->PhotoPane()->widget());
    ASSERT_NE(pane, nullptr);
    // The column constants are 1-based, and isColumnHidden takes a 0-based index.
    const auto shown = [pane](int col) { return !pane->Grid()->isColumnHidden(col - 1); };
    pane->ApplyViewMode(DisplayMode::Overview);
    EXPECT_TRUE(shown(app::kColPhotoNumber));
    EXPECT_FALSE(shown(app::kColMapNumber));
    EXPECT_FALSE(shown(app::kColPlaced));
    EXPECT_FALSE(shown(app::kColPlaneXY));
    // The plane map swaps the photo number for the map's number, the placed flag and the plane
    // coordinates.
    pane->ApplyViewMode(DisplayMode::PlaneMap, 1);
    EXPECT_FALSE(shown(app::kColPhotoNumber));
    EXPECT_TRUE(shown(app::kColMapNumber));
    EXPECT_TRUE(shown(app::kColPlaced));
    EXPECT_TRUE(shown(app::kColPlaneXY));
    // A tile map brings the photo number back and hides the plane coordinates again.
    pane->ApplyViewMode(DisplayMode::TileMap, 0);
    EXPECT_TRUE(shown(app::kColPhotoNumber));
    EXPECT_FALSE(shown(app::kColPlaneXY));
}
