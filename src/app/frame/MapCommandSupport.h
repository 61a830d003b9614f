#pragma once

#include <functional>

class CMainFrame;

// Helpers shared by the files of the location-map commands.
namespace app::mapcmd {

// The current map of the location-map pane when it names a map of the project, else -1.
int CurrentMap(CMainFrame& frame);
// The pane selects the map and the view shows it; -1 returns to the site overview.
void ShowMap(CMainFrame& frame, int index);
// A map just added: selected in the pane, made the current map and shown, as a click on its row does.
void ShowNewMap(CMainFrame& frame, int index);

}  // namespace app::mapcmd
