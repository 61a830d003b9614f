#pragma once

#include <vector>

#include "app/defs/CommandRules.h"
#include "app/sitemap/SiteMapActiveRow.h"

namespace app {

// What the main view needs of the window around it: the status-bar coordinates, the state of the modeless
// dialogs that change what the view shows (site location map, photo ledger), and the photo pane's overlap
// strip. The main frame holds the one that answers for it (CMainFrame::MainViewHost); tests give their own.
// Nothing has a default: a host answers every question.
class ViewHost
{
public:
    virtual ~ViewHost() = default;

    // Status bar: picture pixels (PictureMap), plane coordinates of the zone (PlaneMap, shown X from `x`),
    // latitude/longitude (Overview and TileMap, with the plane zone of the map shown, 0 for none). The
    // coordinate system of the map shown is the frame's to follow: the view never tells it.
    virtual void SetStatusPixel(int x, int y) = 0;
    virtual void SetStatusPlaneXY(int zone, double y, double x) = 0;
    virtual void SetStatusLatLong(double latitude, double longitude, int zone) = 0;

    // The site location map dialog: shown, its check box "写真位置確認", and its grid's active row
    // (1-based; kNoSiteMapRow when none).
    virtual bool IsSiteMapDialogVisible() const = 0;
    virtual bool SiteMapShowsPhotos() const = 0;
    virtual int SiteMapActiveRow() const = 0;

    // The photo ledger: shown, its numbering dialog shown, and its line switch.
    virtual bool IsLedgerDialogVisible() const = 0;
    virtual bool IsNumberingDialogShown() const = 0;
    virtual bool LedgerLineSwitch() const = 0;

    // The photo pane's strip of overlapping marks; empty clears it.
    virtual void ShowOverlapCandidates(const std::vector<int>& photoIds) = 0;

    // The frame's command state, the one the menus, the toolbar and the panes read: the view's right-button
    // menu reads it too (PaneHost::State).
    virtual UiState State() const = 0;
    // The track dialog shown; it makes the point of its selected track its current point.
    virtual bool IsTrackDialogVisible() const = 0;
    virtual void SelectTrackPoint(int pointIndex) = 0;
    // Selection messages of a click on a mark (−1 clears the selection), which the frame makes a change
    // of the document's selection. (The lists, the view, the ledger and the photo-properties dialog follow
    // the change's notice.)
    virtual void SelectPhoto(int photoId) = 0;
    virtual void AddPhotoToSelection(int photoId) = 0;
    // The site-map dialog is told while a click sets a callout anchor, so that it ignores the change.
    virtual void HoldCalloutAnchoring(bool held) = 0;

    // Runs a command of the frame chosen in a context menu (its own rule decides whether it runs).
    virtual void RunFrameCommand(int command) = 0;
    // The photo ledger reads its grid back into the current map, sorts the map's photos along the line and
    // fills its grid again.
    virtual void SortAlongLine() = 0;
};

}  // namespace app
