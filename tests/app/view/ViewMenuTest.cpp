// The main view's context menus: items and enabled states, the clicked point, the line commands.
#include <QMenu>

#include "MainViewFixture.h"
#include "app/defs/CommandIds.h"
#include "app/view/ViewContextMenu.h"
#include "model/LocationMap.h"

namespace {

using app::SelectedPhotoState;

QAction* Find(QMenu& menu, int id)
{
    for (QAction* action : menu.actions()) {
        if (action->data().toInt() == id && !action->menu())
            return action;
        if (action->menu())
            if (QAction* inner = Find(*action->menu(), id))
                return inner;
    }
    return nullptr;
}

// Every item of the menu and its submenus by id, with whether it is enabled.
std::map<int, bool> States(QMenu& menu)
{
    std::map<int, bool> states;
    for (QAction* action : menu.actions()) {
        if (action->menu())
            for (const auto& [id, enabled] : States(*action->menu()))
                states[id] = enabled;
        else if (!action->isSeparator())
            states[action->data().toInt()] = action->isEnabled();
    }
    return states;
}

SelectedPhotoState Selected(bool position, bool direction, bool onMap = false)
{
    SelectedPhotoState s;
    s.hasLatLong = position;
    s.hasDirection = direction;
    s.placedOnCurrent = onMap;
    return s;
}

TEST(ViewContextMenu, ItemsAndEnabledStates)
{
    using namespace app;
    const MenuIcons icons;
    const std::vector<int> browser = {kCmdOpenWebMapInBrowser};
    {
        // Overview, two selected photos, one positioned: neither placing nor clearing the position.
        ViewMenuState state;
        state.rules.project = true;
        state.rules.photoCount = 2;
        state.rules.selected = {Selected(true, true), Selected(false, true)};
        const auto menu = BuildViewContextMenu(state, icons, nullptr);
        const auto s = States(*menu);
        EXPECT_EQ(s.size(), 9u);  // no 全選択 in the overview menu
        EXPECT_FALSE(s.at(kCmdPlaceOnWebMap));
        EXPECT_FALSE(s.at(kCmdClearLatLong));
        EXPECT_TRUE(s.at(kCmdClearDirection));
        EXPECT_FALSE(s.at(kCmdPlaceOnTrack));  // no track dialog
        EXPECT_EQ(s.count(kCmdSelectAllPhotos), 0u);
        state.rules.selected = {Selected(false, false)};
        state.rules.trackDialogVisible = true;
        const auto s2 = States(*BuildViewContextMenu(state, icons, nullptr));
        EXPECT_TRUE(s2.at(kCmdPlaceOnWebMap));
        EXPECT_FALSE(s2.at(kCmdClearDirection));
        EXPECT_TRUE(s2.at(kCmdPlaceOnTrack));
    }
    {
        // Without a folder and a name only the browser item stays: there are no photos to sort, and a sort
        // would only be told that an unsaved project cannot be saved.
        for (const DisplayMode mode : {DisplayMode::Overview, DisplayMode::PlaneMap}) {
            ViewMenuState state;
            state.menuMode = state.rules.viewMode = mode;
            state.rules.selected = {Selected(true, true, true)};
            state.rules.currentMap = true;
            state.rules.currentMapKind = 1;
            state.rules.currentMapPlacedCount = 3;
            state.rules.photoCount = 3;
            for (const auto& [id, enabled] : States(*BuildViewContextMenu(state, icons, nullptr))) {
                const bool always = std::count(browser.begin(), browser.end(), id) > 0;
                EXPECT_EQ(enabled, always) << int(mode) << " " << id;
            }
        }
    }
    {
        // Location-map menu: no sort items; a type-0 map cannot be filled; selection wholly on the map.
        ViewMenuState state;
        state.rules.project = true;
        state.menuMode = state.rules.viewMode = DisplayMode::PictureMap;
        state.rules.currentMap = true;
        state.rules.currentMapKind = 0;
        state.rules.currentMapPlacedCount = 2;
        state.rules.photoCount = 2;
        state.rules.selected = {Selected(true, true, true), Selected(false, false, true)};
        state.rules.numberKind = 0;
        const auto menu = BuildViewContextMenu(state, icons, nullptr);
        const auto s = States(*menu);
        EXPECT_EQ(s.count(kCmdSortEastToWest), 0u);
        EXPECT_FALSE(s.at(kCmdPlaceInsideMap));
        EXPECT_FALSE(s.at(kCmdPlaceOnMap));
        EXPECT_TRUE(s.at(kCmdRemoveFromMap));
        EXPECT_TRUE(s.at(kCmdSelectAllOnMap));
        EXPECT_TRUE(s.at(kCmdPhotoNumbers));
        EXPECT_TRUE(Find(*menu, kCmdPhotoNumbers)->isChecked());
        EXPECT_FALSE(Find(*menu, kCmdMapPhotoNumbers)->isChecked());
        // Partly on the map: neither placing nor removing; with the ledger open no 全選択.
        state.rules.selected = {Selected(true, true, true), Selected(true, true, false)};
        state.rules.ledgerDialogExists = true;
        const auto s2 = States(*BuildViewContextMenu(state, icons, nullptr));
        EXPECT_FALSE(s2.at(kCmdPlaceOnMap));
        EXPECT_FALSE(s2.at(kCmdRemoveFromMap));
        EXPECT_FALSE(s2.at(kCmdSelectAllOnMap));
        // Without a current map in the pane (no photo is placed on it then): placing stays, the map's own
        // items go.
        state.rules.currentMap = false;
        state.rules.selected = {Selected(true, true, false), Selected(true, true, false)};
        state.rules.ledgerDialogExists = false;
        const auto s3 = States(*BuildViewContextMenu(state, icons, nullptr));
        EXPECT_TRUE(s3.at(kCmdPlaceOnMap));
        EXPECT_FALSE(s3.at(kCmdRemoveFromMap));
        EXPECT_FALSE(s3.at(kCmdPlaceInsideMap));
        EXPECT_FALSE(s3.at(kCmdSelectAllOnMap));
    }
    {
        // 写真を配置 of the overview menu, for a photo without a position, while the site location map dialog
        // shows: offered over the overview (no site map made yet), greyed over a site map. The menu bar's
        // rule is the command's own and stays.
        struct Case
        {
            bool dialog, siteMapShown, offered;
        };
        for (const Case c : {Case{false, false, true}, Case{true, false, true}, Case{true, true, false}}) {
            UiState frameState;
            frameState.project = true;
            frameState.photoCount = 1;
            frameState.selected = {Selected(false, false)};
            frameState.siteMapDialogVisible = c.dialog;
            frameState.siteMapShown = c.siteMapShown;
            frameState.viewMode = c.siteMapShown ? DisplayMode::TileMap : DisplayMode::Overview;
            const ViewMenuState state = ContextMenuState(frameState, false, false);
            EXPECT_EQ(state.menuMode, DisplayMode::Overview);
            EXPECT_EQ(States(*BuildViewContextMenu(state, icons, nullptr)).at(kCmdPlaceOnWebMap), c.offered)
                << c.dialog << c.siteMapShown;
            EXPECT_EQ(CommandEnabled(kCmdPlaceOnWebMap, frameState), !c.siteMapShown);
        }
    }
    {
        // The line menu as it is.
        ViewMenuState state;
        state.lineMode = true;
        const auto s = States(*BuildViewContextMenu(state, icons, nullptr));
        EXPECT_EQ(s, (std::map<int, bool>{{kCmdUndoLinePoint, true}, {kCmdClearLine, true}, {kCmdRunLineSort, true}}));
    }
    {
        // The items follow the frame's rule table: an item the menu bar's rule refuses is greyed here too
        // (busy; the site location map dialog shown), and the one named exception, the map's own items
        // without a current map, greys what the menu bar leaves enabled.
        for (const bool photoPane : {false, true}) {
            ViewMenuState state;
            state.photoPane = photoPane;
            state.rules.project = true;
            state.rules.photoCount = 2;
            state.rules.mapCount = 1;
            state.menuMode = state.rules.viewMode = DisplayMode::PlaneMap;
            state.rules.currentMap = true;
            state.rules.currentMapKind = 1;
            state.rules.currentMapPlacedCount = 1;
            state.rules.selected = {Selected(true, true, false)};
            const auto open = States(*BuildViewContextMenu(state, icons, nullptr));
            EXPECT_TRUE(open.at(kCmdPlaceOnMap)) << photoPane;
            state.rules.busy = true;
            for (const auto& [id, enabled] : States(*BuildViewContextMenu(state, icons, nullptr)))
                EXPECT_EQ(enabled, id == kCmdOpenWebMapInBrowser) << photoPane << " busy " << id;
            state.rules.busy = false;
            state.rules.siteMapDialogVisible = true;
            EXPECT_FALSE(States(*BuildViewContextMenu(state, icons, nullptr)).at(kCmdPlaceOnMap)) << photoPane;
            state.rules.siteMapDialogVisible = false;
            state.rules.currentMap = false;
            state.rules.selected = {Selected(true, true, false)};
            EXPECT_TRUE(CommandEnabled(kCmdRemoveFromMap, state.rules));
            EXPECT_FALSE(States(*BuildViewContextMenu(state, icons, nullptr)).at(kCmdRemoveFromMap)) << photoPane;
        }
    }
}

TEST_F(MainViewTest, MenuKeepsTheClickedPointAndOpensOnlyInsideTheView)
{
    Start();
    host->rules.project = true;
    EXPECT_EQ(view->BuildContextMenu(QPoint(-1, -1)), nullptr);
    EXPECT_EQ(view->BuildContextMenu(QPoint(kWidth + 1, 10)), nullptr);
    ASSERT_NE(view->BuildContextMenu(QPoint(kWidth, kHeight)), nullptr);

    const auto menu = view->BuildContextMenu(QPoint(300, 200));
    ASSERT_NE(menu, nullptr);
    const fe::geo::GeoPoint expected = view->PixelToLatLong(view->Zoom(), 300, 200);
    EXPECT_DOUBLE_EQ(view->ClickedPoint().longitude, expected.longitude);
    EXPECT_DOUBLE_EQ(view->ClickedPoint().latitude, expected.latitude);
    EXPECT_EQ(view->ClickedZoom(), view->Zoom());
    // The frame's commands go to the frame.
    Find(*menu, app::kCmdSortNorthToSouth)->trigger();
    EXPECT_EQ(host->commands, std::vector<int>{app::kCmdSortNorthToSouth});

    // The overview menu while the site-map dialog shows, even over a location map.
    Edit([](Project& p) { ASSERT_TRUE(p.maps.AddWebMap(2, Rect2(136.78, 37.61, 136.80, 37.63), 16, false)); });
    ASSERT_TRUE(view->SelectLocationMap(0));
    ShowDialogs({.siteMap = true});
    EXPECT_EQ(Find(*view->BuildContextMenu(QPoint(10, 10)), app::kCmdPlaceOnMap), nullptr);
    ShowDialogs({});
    EXPECT_NE(Find(*view->BuildContextMenu(QPoint(10, 10)), app::kCmdPlaceOnMap), nullptr);
}

TEST_F(MainViewTest, LineCommandsUndoAndClearTheLineOfTheMode)
{
    Start();
    Edit([](Project& p) { ASSERT_TRUE(p.maps.AddWebMap(2, Rect2(136.78, 37.61, 136.80, 37.63), 16, false)); });
    ASSERT_TRUE(view->SelectLocationMap(0));
    (void)document.Change(ProjectChange::Display, [](Project& p) {
        p.maps.maps[0].runtime.sortLineGeo = {fe::geo::GeoPoint(136.79, 37.62)};
        return true;
    });
    const auto line = [&] { return document.GetProject().maps.maps[0].runtime.sortLineGeo.size(); };
    // Outside the line mode the commands change nothing.
    view->OnUndoLinePoint();
    EXPECT_EQ(line(), 1u);
    ShowDialogs({.sortLine = true});
    const auto menu = view->BuildContextMenu(QPoint(10, 10));
    ASSERT_NE(Find(*menu, app::kCmdUndoLinePoint), nullptr);
    Find(*menu, app::kCmdUndoLinePoint)->trigger();
    EXPECT_EQ(line(), 0u);
    view->OnUndoLinePoint();
    EXPECT_EQ(line(), 0u);
    (void)document.Change(ProjectChange::Display, [](Project& p) {
        p.maps.maps[0].runtime.sortLineGeo.assign(3, fe::geo::GeoPoint(136.79, 37.62));
        return true;
    });
    view->OnClearLine();
    EXPECT_EQ(line(), 0u);
    // ソート実行 goes to the frame's command of that name, which has the ledger sort along the line.
    Find(*view->BuildContextMenu(QPoint(10, 10)), app::kCmdRunLineSort)->trigger();
    EXPECT_EQ(host->commands, std::vector<int>{app::kCmdRunLineSort});
}

}  // namespace
