#pragma once

class CMainFrame;

namespace app {

class CPanePhotoDlg;
class CPaneVarious;
class PaneHost;

// Docks the panes into the frame's left pane, asking `host` what they need of the frame; the map list
// follows the document's notices.
CPaneVarious& InstallPanes(CMainFrame& frame, PaneHost& host);

// Docks the photo list into the frame's right pane, asking `host` what it needs of the frame; the list
// follows the document's notices. Its columns are set once the frame holds it, since they read the frame's
// state.
CPanePhotoDlg& InstallPhotoPane(CMainFrame& frame, PaneHost& host);

}  // namespace app
