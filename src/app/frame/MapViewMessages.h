#pragma once

class CMainFrame;
class CTavrelView;

namespace app {

// What the frame shows beside the map the view shows: the status bar's coordinate system, the photo pane's
// columns for the view mode and number kind, the track dialog's placing button and plane table, the panes'
// controls and the command states. It follows the view's DisplayChanged (InstallMainView) and reads only
// the view; the document's current map reaches the view, the panes and the ledger through its notice.
void FollowShownMap(CMainFrame& frame, const CTavrelView& view);

}  // namespace app
