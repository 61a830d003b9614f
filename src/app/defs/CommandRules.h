#pragma once

#include <vector>

#include "view/DisplayMode.h"
#include "view/MarkNumbering.h"

namespace app {

// One selected row of the photo pane, as the command rules see it.
struct SelectedPhotoState
{
    bool placedOnCurrent = false;  // placed on the current location map
    bool hasLatLong = false;       // has both latitude and longitude
    bool hasDirection = false;     // has a shooting direction
};

// Everything the enabling rules of the frame's commands read: a snapshot the frame gathers in one place
// (CMainFrame::CurrentState) before menus open, on the turn's refresh, on its state timer and again when a
// command is triggered, and hands to the panes and to the view's right-button menu.
struct UiState
{
    bool hasDocument = true;
    bool busy = false;
    bool project = false;  // the project has both a folder and a name
    bool siteMapDialogVisible = false;
    bool ledgerDialogVisible = false;
    bool ledgerDialogExists = false;
    bool trackDialogVisible = false;
    DisplayMode viewMode = DisplayMode::Overview;
    bool siteMapShown = false;  // the view shows a site map for the site location map dialog
    int mapCount = 0;
    // The project's current map (LocationMapList::CurrentIndex), whatever the view shows meanwhile.
    bool currentMap = false;
    int currentMapIndex = -1;
    int currentMapKind = 0;  // LocationMap::kind
    int currentMapZone = 0;
    bool currentMapNorthArrow = false;
    bool currentMapScaleBar = false;
    int currentMapPlacedCount = 0;
    int photoCount = 0;
    int recentFiles = 0;  // entries of the recent-file list
    std::vector<SelectedPhotoState> selected;
    // The view's display switches and its photo-number kind (locmap::MarkNumbering), as the 表示 menu shows
    // them checked.
    bool showShotPhotos = false;
    bool showOverviewFrames = false;
    bool showMapPhotos = false;
    bool showMapFrames = false;
    bool showGreyMarks = false;
    bool showTracks = false;  // the background picture's drawer
    int numberKind = locmap::kNumberByPlacedText;
};

// Whether the command may run in the state. A command without a rule of its own is always enabled;
// every command with a rule is disabled while busy, and without a document only busy is tested.
bool CommandEnabled(int command, const UiState& state);
// Whether an item of the view's and the photo pane's right-button menus is enabled: the command's rule
// above, narrowed by the menus' exceptions, named in the rule table: 位置図から写真を外す, 位置図内写真配置
// and 全選択 need a current map there, and 写真を配置 is greyed while the view shows a site map for its
// dialog.
bool ContextMenuEnabled(int command, const UiState& state);
// Whether a checkable command shows its check mark (north arrow, scale bar, the 表示 menu's switches).
bool CommandChecked(int command, const UiState& state);

}  // namespace app
