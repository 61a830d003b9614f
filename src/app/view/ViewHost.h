#pragma once

#include <vector>

#include "app/defs/CommandRules.h"

namespace app {

// What the main view needs of the window around it: the status-bar coordinates, the photo pane's overlap
// strip, the frame's command state and commands, the track dialog's current point and the site-map dialog's
// hold on a callout being placed. What the view draws for the modeless dialogs is not asked here: their
// owners set it into the view's ViewDisplay. A click on a mark changes the document's selection itself. The
// main frame holds the one that answers for it (CMainFrame::MainViewHost); tests give their own. Nothing
// has a default: a host answers every question.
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

    // The photo pane's strip of overlapping marks; empty clears it.
    virtual void ShowOverlapCandidates(const std::vector<int>& photoIds) = 0;

    // The frame's command state, the one the menus, the toolbar and the panes read: the view's right-button
    // menu reads it too (PaneHost::State).
    virtual UiState State() const = 0;
    // The track dialog makes the point of its selected track its current point.
    virtual void SelectTrackPoint(int pointIndex) = 0;
    // The site-map dialog is told while a click sets a callout anchor, so that it ignores the change.
    virtual void HoldCalloutAnchoring(bool held) = 0;

    // Runs a command of the frame chosen in a context menu (its own rule decides whether it runs), also
    // ソート実行 (kCmdRunLineSort): the photo ledger reads its grid back into the current map, sorts the
    // map's photos along the line and fills its grid again.
    virtual void RunFrameCommand(int command) = 0;
};

}  // namespace app
