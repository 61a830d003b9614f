#pragma once

#include <memory>

class CMainFrame;
class CTavrelView;

namespace app {
class ViewHost;

// The main frame's side of the view's host: status-bar coordinates, the panes, and, once they exist, the
// modeless dialogs the view asks about. The frame makes it with itself, after its dialogs' commands, and
// holds it (CMainFrame::MainViewHost).
std::unique_ptr<ViewHost> MakeMainFrameViewHost(CMainFrame& frame);

// Puts the view in the frame's centre, makes it the frame's view port (which also gives the view's part of
// the command state) and sets the handlers of the 表示 menu's commands.
void InstallMainView(CMainFrame& frame, CTavrelView* view);

}  // namespace app
