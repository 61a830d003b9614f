#include "app/frame/MapViewMessages.h"

#include "app/frame/MainFrame.h"
#include "app/frame/TrackCommands.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "app/view/TavrelView.h"
#include "model/LocationMap.h"

namespace app {

void FollowShownMap(CMainFrame& frame, const CTavrelView& view)
{
    const LocationMap* map = view.CurrentMap();
    frame.UpdateStatusCoordSystem(view.ViewMode(), map != nullptr, map ? map->zone : 0);
    frame.PhotoListPane().FollowViewMode(view.ViewMode(), view.Display().numberKind);
    // The track dialog's placing button and plane table follow the map now shown.
    if (CIchimillLocusDlg* dialog = frame.Tracks().Dialog())
        dialog->OnLocationMapChanged();
    // The rules read the view's mode and map; the commands, the panes' controls and the attribution follow
    // them on the turn's gathering.
    frame.FollowStateChange();
}

}  // namespace app
