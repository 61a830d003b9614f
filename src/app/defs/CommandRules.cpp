#include "app/defs/CommandRules.h"

#include <algorithm>

#include "app/defs/CommandIds.h"
#include "model/LocationMap.h"

namespace app {
namespace {

bool AnySelected(const UiState& s)
{
    return !s.selected.empty();
}

template <typename Test>
bool AllSelected(const UiState& s, Test test)
{
    return std::all_of(s.selected.begin(), s.selected.end(), test);
}

template <typename Test>
bool NoneSelected(const UiState& s, Test test)
{
    return std::none_of(s.selected.begin(), s.selected.end(), test);
}

// The scale bar belongs to maps with a metric scale: a registered picture, or a web map with a zone.
bool MapHasScale(const UiState& s)
{
    return s.currentMap &&
           (s.currentMapKind == LocationMap::kRegisteredPicture ||
            (LocationMap::IsWebKind(s.currentMapKind) && s.currentMapZone != 0 && s.currentMapZone != 20));
}

// The rule of a command that has one, given a document and not busy; -1 for a command without a rule.
int Rule(int command, const UiState& s)
{
    const bool noDialog = !s.siteMapDialogVisible;
    switch (command) {
        case kCmdFileNew:
        case kCmdFileOpen:
            return !s.siteMapDialogVisible && !s.ledgerDialogVisible;
        case kCmdFileSave:
        case kCmdExit:
            return true;
        case kCmdOpenProjectFolder:
        case kCmdImportPhotos:
        case kCmdImportSettings:
        case kCmdOpenSiteMaps:
        case kCmdReservoirSurvey:
            return s.project;
        // The menu item, the toolbar button and Ctrl+P write the location maps: there must be one.
        case kCmdOutputReport:
            return s.project && s.mapCount > 0 && noDialog;
        // The work-flow step asks for a photo; with photos and no map its click says there is nothing to
        // write.
        case kCmdOutputReportStep:
            return s.project && s.photoCount > 0;
        case kCmdLocationMapInfo:
        case kCmdOpenLedger:
        case kCmdOutputPhotoPositions:
            return s.project && s.mapCount > 0;
        case kCmdOutputSiteMaps:
            return s.project && s.photoCount > 0;
        case kCmdAddLocationMap:
        case kCmdTrack:
            return s.project && noDialog;
        // Not while the site location map dialog leaves the view to the site maps.
        case kCmdCopyMap:
        case kCmdDeleteMap:
            return s.project && s.currentMap && noDialog;
        // The photos of a location map: not while the view shows the site map for its dialog, where there is
        // no location map to place them on or take them from.
        case kCmdPlaceOnMap:
            return s.project && noDialog && AnySelected(s) && s.viewMode != DisplayMode::Overview &&
                   NoneSelected(s, [](const SelectedPhotoState& p) { return p.placedOnCurrent; });
        case kCmdRemoveFromMap:
            return s.project && noDialog && s.viewMode != DisplayMode::Overview &&
                   (!s.currentMap || (AnySelected(s) && AllSelected(s, [](const SelectedPhotoState& p) {
                                          return p.placedOnCurrent;
                                      })));
        case kCmdPlaceInsideMap:
            return s.project && noDialog && s.viewMode != DisplayMode::Overview &&
                   (!s.currentMap || s.currentMapKind != LocationMap::kPicture);
        case kCmdSelectAllOnMap:
            return s.project && noDialog && s.viewMode != DisplayMode::Overview &&
                   (!s.currentMap || s.currentMapPlacedCount > 0) && !s.ledgerDialogExists;
        case kCmdNorthArrow:
            return s.project && s.currentMap && s.currentMapKind != LocationMap::kPicture;
        case kCmdScaleBar:
            return s.project && MapHasScale(s);
        case kCmdDeletePhotos:
            return s.project && AnySelected(s);
        case kCmdPlaceOnWebMap:
            return s.project && AnySelected(s) && s.viewMode == DisplayMode::Overview &&
                   NoneSelected(s, [](const SelectedPhotoState& p) { return p.hasLatLong; });
        case kCmdClearLatLong:
            return s.project && AnySelected(s) && s.viewMode == DisplayMode::Overview &&
                   AllSelected(s, [](const SelectedPhotoState& p) { return p.hasLatLong; });
        case kCmdClearDirection:
            return s.project && s.photoCount > 0 && AnySelected(s) && s.viewMode == DisplayMode::Overview &&
                   AllSelected(s, [](const SelectedPhotoState& p) { return p.hasDirection; });
        case kCmdCommentTemplates:
        case kCmdTileSettings:
            return true;
        case kCmdPlaceOnTrack:
            return s.project && AnySelected(s) && s.trackDialogVisible;
        case kCmdMarkSettings:
        case kCmdFixedItemNames:
            return noDialog;
        case kCmdViewAll:
            return s.viewMode != DisplayMode::Overview;
        case kCmdShowPhotoPositions:
        case kCmdShowMapFramesOnWeb:
            return s.project && (s.viewMode == DisplayMode::Overview || s.siteMapDialogVisible);
        case kCmdShowMapPhotoPositions:
        case kCmdShowMapFramesOnMap:
            return s.project && s.viewMode != DisplayMode::Overview && noDialog;
        case kCmdShowGreyPhotoMarks:
            return s.project && (s.viewMode == DisplayMode::PlaneMap || s.viewMode == DisplayMode::TileMap);
        case kCmdShowTrack:
            return s.project;
        case kCmdPhotoNumbers:
        case kCmdMapPhotoNumbers:
            return s.project && s.viewMode != DisplayMode::Overview;
        // The photo pane's own 写真を全選択する and the 撮影写真ソート items of the right-button menus.
        case kCmdSelectAllPhotos:
            return s.project && s.photoCount > 0;
        case kCmdSortEastToWest:
        case kCmdSortWestToEast:
        case kCmdSortSouthToNorth:
        case kCmdSortNorthToSouth:
            return s.project;
        case kCmdWriteExif:
            return s.project && s.photoCount > 0 && noDialog;
        // The photo pane's 一覧選択 and 撮影写真リスト出力(Excel).
        case kCmdListSelect:
        case kCmdExportPhotoList:
            return s.project && s.photoCount > 0;
        // The map list: its rows while the site location map dialog leaves the view to it; the base maps
        // always; the current map moved up or down the list.
        case kCmdChooseMap:
            return noDialog;
        case kCmdShowBaseMap:
            return true;
        case kCmdMoveMapUp:
            return s.project && noDialog && s.currentMap && s.currentMapIndex > 0;
        case kCmdMoveMapDown:
            return s.project && noDialog && s.currentMap && s.currentMapIndex + 1 < s.mapCount;
        default:
            return -1;
    }
}

}  // namespace

bool CommandEnabled(int command, const UiState& state)
{
    if (command == kCmdAttribution)
        return state.hasDocument &&
               (state.viewMode == DisplayMode::Overview || state.viewMode == DisplayMode::TileMap);
    // Clearing the recent files asks first: offered only when there is something to clear.
    if (command == kCmdClearRecent)
        return state.recentFiles > 0;
    const bool hasRule = Rule(command, UiState()) >= 0;
    if (!hasRule)
        return true;
    if (state.busy)
        return false;
    if (!state.hasDocument)
        return true;
    return Rule(command, state) > 0;
}

bool ContextMenuEnabled(int command, const UiState& state)
{
    if (!CommandEnabled(command, state))
        return false;
    switch (command) {
        // The menu bar keeps these items enabled without a current map, where they change nothing; the
        // right-button menus offer only what acts on the map the pane shows.
        case kCmdRemoveFromMap:
        case kCmdPlaceInsideMap:
        case kCmdSelectAllOnMap:
            return state.currentMap;
        // While the view shows a site map for its dialog, the overview menu clears positions and directions
        // there, but places no photo: they would go to the centre of an overview not shown. Over the overview
        // (no site map made yet) the photos are placed at its centre, as without the dialog.
        case kCmdPlaceOnWebMap:
            return !state.siteMapShown;
        default:
            return true;
    }
}

bool CommandChecked(int command, const UiState& state)
{
    if (command == kCmdNorthArrow)
        return state.currentMap && state.currentMapKind != LocationMap::kPicture &&
               state.currentMapNorthArrow;
    switch (command) {
        case kCmdScaleBar:
            return MapHasScale(state) && state.currentMapScaleBar;
        case kCmdShowPhotoPositions:
            return state.showShotPhotos;
        case kCmdShowMapFramesOnWeb:
            return state.showOverviewFrames;
        case kCmdShowMapPhotoPositions:
            return state.showMapPhotos;
        case kCmdShowMapFramesOnMap:
            return state.showMapFrames;
        case kCmdShowGreyPhotoMarks:
            return state.showGreyMarks;
        case kCmdShowTrack:
            return state.showTracks;
        case kCmdPhotoNumbers:
            return state.numberKind == locmap::kNumberByListPlace;
        case kCmdMapPhotoNumbers:
            return state.numberKind == locmap::kNumberByPlacedText;
        default:
            return false;
    }
}

}  // namespace app
