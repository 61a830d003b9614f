#pragma once

class CTavrelDoc;
class QDockWidget;

namespace app {

class CPanePhotoDlg;
class CPaneVarious;
class PaneHost;

// Docks the panes into `dock`, the frame's left pane, asking `host` what they need of the frame; the map list
// follows the document's notices.
CPaneVarious& InstallPanes(CTavrelDoc& document, QDockWidget& dock, PaneHost& host);

// Docks the photo list into `dock`, the frame's right pane, asking `host` what it needs of the frame; the list
// follows the document's notices. Its columns are set once the frame holds it, since they read the frame's
// state.
CPanePhotoDlg& InstallPhotoPane(CTavrelDoc& document, QDockWidget& dock, PaneHost& host);

}  // namespace app
