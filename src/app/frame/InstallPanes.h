#pragma once

class CMainFrame;

namespace app {

class CPaneVarious;
class PaneHost;

// Docks the panes into the frame's left pane, asking `host` what they need of the frame; the map list
// follows the document's notices.
CPaneVarious& InstallPanes(CMainFrame& frame, PaneHost& host);

}  // namespace app
