#pragma once

#include <memory>

class CMainFrame;

namespace app {

class PaneHost;

// The main frame as the host of its docked panes; lives as long as the frame.
std::unique_ptr<PaneHost> MakeFramePaneHost(CMainFrame& frame);

}  // namespace app
