#pragma once

#include "app/frame/CommandContext.h"
#include <functional>


// Helpers shared by the files of the location-map commands.
namespace app::mapcmd {

// Another current map lets the photos selected go, unless the ledger shows (it keeps its own row).
bool LetsGoSelection(CommandContext& context);
// The map at `index` becomes the current map (the pane, the view and the ledger follow the notice), as a
// click on its row does; an index of no map returns to the site overview on the standard base map.
void ShowMap(CommandContext& context, int index);

}  // namespace app::mapcmd
