#pragma once

class CMainFrame;
class CTavrelView;

namespace app {

// What the main view shows, as the frame's view port asks for it (FrameView::ShowWebMap and
// ShowLocationMap, also the panes' messages kMsgShowWebMap and kMsgSelectLocationMap): the web base map of
// the site overview, keeping the zoom of a web map it leaves and closing the ledger (0 while the site-map
// dialog shows a site map); and a location map, or the site map while its dialog shows, or the overview on
// the pane's base map when the pane has no map selected. Both bring the location-map pane's buttons, the
// ledger, the photo pane's columns and selection, the track dialog, the caption and the status texts along.
int ShowWebMapInView(CMainFrame& frame, CTavrelView& view, int choice);
int ShowLocationMapInView(CMainFrame& frame, CTavrelView& view, int index, int previous);

// The view on the site overview over the base map chosen in the location-map pane.
void ShowOverviewOnPaneBaseMap(CMainFrame& frame, CTavrelView& view);

// What the frame shows beside the map the view shows: the status bar's coordinate system, the photo pane's
// columns for the view mode and number kind, and the track dialog's placing button and plane table. Run
// once after each change of the map shown: by the frame's own requests (FinishViewChange, the view's
// restart) and by a notice the view followed to another map (InstallMainView).
void FollowShownMap(CMainFrame& frame, const CTavrelView& view);

// The end of a change of what the view shows that the frame asked for: the above (the track dialog alone
// without the view), then the photo pane's caption, the panes' controls and the command states.
void FinishViewChange(CMainFrame& frame, CTavrelView* view);

}  // namespace app
