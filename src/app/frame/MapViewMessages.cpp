#include "app/frame/MapViewMessages.h"

#include "app/doc/TavrelDoc.h"
#include "app/defs/FrameMessages.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/TrackCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/view/TavrelView.h"
#include "model/AppSettings.h"
#include "model/LocationMap.h"

namespace app {
namespace {

bool LedgerExists(const CMainFrame& frame)
{
    return frame.Ledger().Dialog() != nullptr;
}

// The view on base map `choice` (0 standard, 1 pale, 2 aerial photo): map kind 2 to 4 on tile site 0 to 2
// of the settings. A site the settings lack leaves the tiles as they are.
void SetBaseMap(CTavrelView& view, int choice)
{
    const auto& sites = view.Settings().tileSites;
    if (choice >= 0 && choice < 3 && size_t(choice) < sites.size())
        view.SetMapKind(choice + 2, sites[size_t(choice)]);
}

}  // namespace

int ShowWebMapInView(CMainFrame& frame, CTavrelView& view, int choice)
{
    const Project& project = frame.Document().GetProject();
    // The site-map dialog shows its own map over the tiles.
    if (frame.CurrentState().siteMapDialogVisible && project.siteMaps.Count() > 0)
        return 0;
    // Leaving a web map keeps its zoom on the overview.
    int zoom = -1;
    const int current = frame.PaneMapIndex();
    if (project.maps.IsValidIndex(current) && project.maps.maps[size_t(current)].IsWebMap())
        zoom = project.maps.maps[size_t(current)].tileZoom;
    frame.MapListPane().SelectMap(-1);
    if (LedgerExists(frame))
        (void)frame.Ledger().Close(true);
    {
        WaitCursor wait;
        (void)view.SelectLocationMap(-1);
        SetBaseMap(view, choice);
        frame.MapListPane().SetMapKind(choice);
        if (zoom >= 0)
            view.ShowOverviewAt(view.MapServer().Center(), zoom);
        FinishViewChange(frame, &view);
    }
    return 1;
}

int ShowLocationMapInView(CMainFrame& frame, CTavrelView& view, int index, int previous)
{
    WaitCursor wait;
    if (previous >= 0 && LedgerExists(frame))
        frame.CommitLedgerGrid();
    // Another map than the one left shows everything again.
    if (index != previous)
        view.ShowEveryLayer();
    if (frame.CurrentState().siteMapDialogVisible) {
        (void)view.SelectSiteMap(index);
        frame.MapListPane().SetMapKind(3);
    } else if (frame.PaneMapIndex() < 0) {
        (void)frame.Ledger().Close(true);
        ShowOverviewOnPaneBaseMap(frame, view);
        frame.MapListPane().SetMapKind(3);
    } else {
        // A map just made the current map was shown by the view from the notice; a row clicked again,
        // and a map chosen by a command, are shown afresh.
        if (!view.FollowedCurrentMap(index))
            (void)view.SelectLocationMap(index);
        frame.MapListPane().SetMapKind(-1);
        // Without the ledger the photos selected on the last map are let go (a click on a row let them
        // go with the current map already). The ledger follows another current map from its notice.
        if (!frame.Ledger().DialogVisible())
            (void)frame.Document().SelectPhotos({});
    }
    FinishViewChange(frame, &view);
    return 1;
}

void ShowOverviewOnPaneBaseMap(CMainFrame& frame, CTavrelView& view)
{
    (void)view.SelectLocationMap(-1);
    SetBaseMap(view, frame.MapListPane().MapKind());
}

void FollowShownMap(CMainFrame& frame, const CTavrelView& view)
{
    const LocationMap* map = view.CurrentMap();
    frame.UpdateStatusCoordSystem(view.ViewMode(), map != nullptr, map ? map->zone : 0);
    frame.PhotoListPane().FollowViewMode(view.ViewMode(), view.Display().numberKind);
    // The track dialog's placing button and plane table follow the map now shown.
    if (CIchimillLocusDlg* dialog = frame.Tracks().Dialog())
        dialog->OnLocationMapChanged();
}

void FinishViewChange(CMainFrame& frame, CTavrelView* view)
{
    if (view)
        FollowShownMap(frame, *view);
    else if (CIchimillLocusDlg* dialog = frame.Tracks().Dialog())
        dialog->OnLocationMapChanged();
    // The caption counts the marks of the map the location-map pane shows, which changes here without a
    // change of the project (a base-map button, a site map shown): no notice covers it.
    frame.UpdatePhotoPaneTitle();
    frame.UpdatePaneControls(false);
    frame.UpdateCommandStates();
}

}  // namespace app
