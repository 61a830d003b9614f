#include "app/frame/MapCommands.h"

#include <algorithm>

#include "app/AppTitle.h"
#include "app/Prompts.h"
#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/ProjectSwitchWatch.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/FrameScopes.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/frame/MapCommandSupport.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/maps/LocmapAddDlg.h"
#include "app/maps/ReportLocInfoDlg.h"
#include "app/maps/SetCoordSystemNoDlg.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "model/AppSettings.h"

namespace app {
namespace mapcmd {

bool LetsGoSelection(CommandContext& context)
{
    return !context.Ledger().DialogVisible();
}

void ShowMap(CommandContext& context, int index)
{
    // What the ledger and the photo properties hold typed goes into the map they show first.
    context.CommitLedgerGrid();
    CTavrelDoc& doc = context.Document();
    if (doc.GetProject().maps.IsValidIndex(index))
        (void)doc.MakeMapCurrent(index, LetsGoSelection(context));
    else
        (void)doc.ShowBaseMap(0);
}

void CloseLedger(CommandContext& context)
{
    (void)context.Ledger().Close(true);
}

}  // namespace mapcmd

namespace {

using namespace mapcmd;

// Runs `edit` on the current map through the document; false without a current map.
bool ChangeCurrentMap(CommandContext& context, ProjectChanges kinds, const std::function<bool(Project&, int)>& edit)
{
    CTavrelDoc& doc = context.Document();
    const int index = doc.GetProject().maps.CurrentIndex();
    if (index < 0)
        return false;
    return doc.Change(kinds, [&](Project& project) { return edit(project, index); }).changed;
}

// The selected photos as indices into the photo list, in selection order.
std::vector<int> SelectedPhotos(CommandContext& context)
{
    return context.Document().GetProject().photos.SelectedIndexes();
}

void ToggleOverlay(CommandContext& context, std::uint8_t MapOverlayLayout::*flag)
{
    // A display switch: kept in memory and written with the next change of the project.
    (void)ChangeCurrentMap(context, ProjectChange::Display, [flag](Project& project, int index) {
        std::uint8_t& value = project.maps.maps[static_cast<size_t>(index)].overlay.*flag;
        value = value ? 0 : 1;
        return true;
    });
}

}  // namespace

void AddLocationMap(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    if (!doc.GetProject().maps.HasFreeId()) {
        ShowMessage(context.DialogOwner(), kNoMapIdLeftText, QStringLiteral("ケルヴォル"), PromptIcon::Warning);
        return;
    }
    if (doc.GetProject().maps.CurrentIndex() >= 0)
        ShowMap(context, -1);
    CLocmapAddDlg chooser(
        doc.GetProject().HasPath(), doc.GetProject().maps.CurrentIndex(),
        [&context] { ImportBackgroundMap(context); }, [&context] { (void)AddWebTileMap(context); }, context.DialogOwner());
    chooser.exec();
}

bool AddWebTileMap(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    if (context.ViewPort().Mode() != DisplayMode::Overview)
        return false;
    const SiteOverview overview = context.ViewPort().Overview();
    // The zone is asked for the map over the shown overview: its centre must lie in the zone's area.
    const fe::geo::GeoPoint centre((overview.box.x0 + overview.box.x1) / 2,
                                   (overview.box.y0 + overview.box.y1) / 2);
    CSetCoordSystemNoDlg zoneDialog(doc.appSettings, centre, context.DialogOwner());
    const ProjectSwitchWatch watch(doc);
    if (zoneDialog.exec() != QDialog::Accepted || watch.Switched())
        return false;
    const bool setZone = zoneDialog.ZoneChosen() == 1;
    const int zone = zoneDialog.SelectedZone();
    // Without the ledger the photos selected on the overview are let go, as when a map is chosen.
    const bool letGoSelection = LetsGoSelection(context);
    // One change: the map over the shown overview is added and made the current map. The map pane
    // selects its row and the view shows it, both from the notice.
    const std::int32_t newId = doc.GetProject().maps.nextId;
    ProjectChanges kinds = ProjectChanges(ProjectChange::Maps) | ProjectChange::CurrentMap;
    if (letGoSelection)
        kinds |= ProjectChange::Selection;
    const ProjectChangeOutcome outcome = doc.Change(ProjectNotice(kinds, {}, {newId}), [&](Project& project) {
        if (!project.maps.AddWebMap(overview.kind, overview.box, overview.zoom, false))
            return false;
        if (setZone)
            project.maps.maps.back().zone = zone;
        (void)project.maps.MakeCurrent(project.maps.Count() - 1);
        if (letGoSelection)
            project.photos.ClearSelection();
        return true;
    });
    return outcome.changed;
}

void CopyLocationMap(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    const int index = doc.GetProject().maps.CurrentIndex();
    if (index < 0)
        return;
    if (!doc.GetProject().maps.HasFreeId()) {
        ShowMessage(context.DialogOwner(), kNoMapIdLeftText, QStringLiteral("ケルヴォル"), PromptIcon::Warning);
        return;
    }
    // The ledger writes its edits into its own map before the maps change.
    CloseLedger(context);
    // One change: the copy is added and becomes the current map, the photos selected let go.
    const ProjectChanges kinds =
        ProjectChanges(ProjectChange::Maps) | ProjectChange::CurrentMap | ProjectChange::Selection;
    const ProjectChangeOutcome outcome = doc.Change(kinds, [index](Project& project) {
        if (!project.CopyMap(index))
            return false;
        (void)project.maps.MakeCurrent(project.maps.Count() - 1);
        project.photos.ClearSelection();
        return true;
    });
    if (!outcome.changed) {
        ShowMessage(context.DialogOwner(), QStringLiteral("位置図No.%1のコピーに失敗しました。").arg(index + 1));
        return;
    }
    const int count = doc.GetProject().maps.Count();
    ShowMessage(context.DialogOwner(),
                QStringLiteral("No.%1の背景地図をコピーして、No.%2の位置図を作成しました。").arg(index + 1).arg(count));
}

void DeleteLocationMap(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    const int index = doc.GetProject().maps.CurrentIndex();
    if (index < 0)
        return;
    const ProjectSwitchWatch watch(doc);
    if (!AskYesNo(context.DialogOwner(), QStringLiteral("位置図No.%1を削除します。\nよろしいですか?").arg(index + 1),
                  kProductName) ||
        watch.Switched())
        return;
    // The ledger of the map is closed (its edits written back) while its map is still there, so that
    // nothing of it reaches the map that takes the index.
    CloseLedger(context);
    // One change: the map goes and the one that takes its place (else the one before it) becomes the
    // current map, the photos selected let go; with no map left the overview shows.
    const ProjectChanges kinds = ProjectChanges(ProjectChange::Maps) | ProjectChange::PlacedPhotos |
                                 ProjectChange::CurrentMap | ProjectChange::Selection;
    (void)doc.Change(kinds, [index](Project& project) {
        if (!project.maps.IsValidIndex(index))
            return false;
        project.maps.DeleteMap(index, project.MapFolder());
        (void)project.maps.MakeCurrent(std::min(index, project.maps.Count() - 1));
        project.photos.ClearSelection();
        return true;
    });
}

void PlacePhotosOnLocationMap(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    const int index = doc.GetProject().maps.CurrentIndex();
    const std::vector<int> rows = SelectedPhotos(context);
    if (index < 0 || rows.empty())
        return;
    // A photo without a position placed at the view's centre takes that position as its own, which the
    // photo list, the outputs and the shapefiles then show as if it had been shot there: asked first.
    bool givePositions = true;
    if (const int positionless = doc.GetProject().PositionsToGive(index, rows); positionless > 0)
        givePositions =
            ShowMessage(context.DialogOwner(), PositionlessPlacingQuestion(positionless), kProductName,
                        PromptIcon::Question, PromptButtons::YesNo) == PromptAnswer::Yes;
    const Point2 pictureCentre = context.ViewPort().CentreOnPicture();
    const fe::geo::GeoPoint mapCentre = context.ViewPort().MapCentre();
    Project::PlaceOutcome placed;
    (void)doc.Change(
        ProjectChanges(ProjectChange::Photos) | ProjectChange::PlacedPhotos, [&](Project& project) {
            placed = project.PlacePhotosOnMap(index, rows, pictureCentre, mapCentre, givePositions);
            return placed.placed > 0;
        });
    if (placed.leftOut > 0)
        context.ShowStatusText(QStringLiteral("位置情報のない写真%1枚を除いて、%2枚の写真を配置しました。")
                                   .arg(placed.leftOut)
                                   .arg(placed.placed));
    if (rows.size() >= 2 && placed.alreadyPlaced > 0)
        ShowMessage(context.DialogOwner(), QStringLiteral("%1件既に配置済みの写真です。").arg(placed.alreadyPlaced));
    else if (rows.size() == 1 && placed.alreadyPlaced == 1)
        ShowMessage(context.DialogOwner(), kMapPlacedAlreadyText);
}

void RemovePhotosFromMap(CommandContext& context)
{
    const std::vector<int> rows = SelectedPhotos(context);
    std::vector<std::int32_t> removed;
    (void)ChangeCurrentMap(context, ProjectChange::PlacedPhotos, [&](Project& project, int index) {
        removed = project.RemovePhotosFromMap(index, rows);
        return !removed.empty();
    });
    // The strip of overlapping marks lists no photo that is off the map now: the strip is the pane's own
    // list of the marks under one click, which no notice rewrites.
    context.PhotoListPane().RemoveFromOverlap(std::vector<int>(removed.begin(), removed.end()));
}

void SelectAllPlacedPhotos(CommandContext& context)
{
    if (!ChangeCurrentMap(context, ProjectChange::Selection, [](Project& project, int index) {
            (void)project.SelectPlacedPhotos(index);
            return true;
        }))
        return;
    context.PhotoListPane().SetOverlapPhotos({});
}

void PlacePhotosInMapRange(CommandContext& context)
{
    const ProjectChanges kinds = ProjectChanges(ProjectChange::PlacedPhotos) | ProjectChange::Selection;
    (void)ChangeCurrentMap(context, kinds, [](Project& project, int index) {
        LocationMap& map = project.maps.maps[static_cast<size_t>(index)];
        map.photos.entries.clear();
        map.PlacePhotosInside(project.photos, project.PhotoFolder());
        project.photos.ClearSelection();
        return true;
    });
    context.PhotoListPane().SetOverlapPhotos({});
}

void ToggleNorthArrow(CommandContext& context)
{
    ToggleOverlay(context, &MapOverlayLayout::showNorthArrow);
}

void ToggleScaleBar(CommandContext& context)
{
    ToggleOverlay(context, &MapOverlayLayout::showScaleBar);
}

void ResetMapArea(CommandContext& context)
{
    (void)ChangeCurrentMap(context, ProjectChange::Maps,
                           [](Project& project, int index) { return project.ResetMapArea(index); });
}

void ShowLocationMapInfo(CommandContext& context)
{
    CTavrelDoc& doc = context.Document();
    int index = doc.GetProject().maps.CurrentIndex();
    if (index < 0) {
        if (doc.GetProject().maps.Count() == 0)
            return;
        index = 0;
        ShowMap(context, 0);
    }
    context.HideModelessDialogs();
    const int viewZoom = context.ViewPort().TileZoom();
    LocationMap edited = doc.GetProject().maps.maps[static_cast<size_t>(index)];
    CReportLocInfoDlg dialog(edited, doc.appSettings.fixedItemNames, context.DialogOwner());
    const ProjectSwitchWatch watch(doc);
    if (dialog.exec() != QDialog::Accepted || watch.Switched())
        return;
    WaitCursor wait;
    // Another kind of map is shown afresh: the change names the current map too, which the view follows.
    ProjectChanges kinds(ProjectChange::Maps);
    if (edited.kind != dialog.RecordedKind())
        kinds |= ProjectChange::CurrentMap;
    (void)doc.Change(kinds, [&](Project& project) {
        if (!project.maps.IsValidIndex(index))
            return false;
        project.maps.maps[static_cast<size_t>(index)] = edited;
        return true;
    });
    if (edited.tileZoom != dialog.RecordedZoom() || edited.tileZoom != viewZoom)
        context.ViewPort().FitCurrentMap();
}

void InstallMapCommands(CommandContext& context)
{
    context.SetCommandHandler(kCmdAddLocationMap, [&context] { AddLocationMap(context); });
    context.SetCommandHandler(kCmdCopyMap, [&context] { CopyLocationMap(context); });
    context.SetCommandHandler(kCmdDeleteMap, [&context] { DeleteLocationMap(context); });
    context.SetCommandHandler(kCmdPlaceOnMap, [&context] { PlacePhotosOnLocationMap(context); });
    context.SetCommandHandler(kCmdRemoveFromMap, [&context] { RemovePhotosFromMap(context); });
    context.SetCommandHandler(kCmdPlaceInsideMap, [&context] { PlacePhotosInMapRange(context); });
    context.SetCommandHandler(kCmdSelectAllOnMap, [&context] { SelectAllPlacedPhotos(context); });
    context.SetCommandHandler(kCmdNorthArrow, [&context] { ToggleNorthArrow(context); });
    context.SetCommandHandler(kCmdScaleBar, [&context] { ToggleScaleBar(context); });
    // Double-clicking a map name and the flow pane's step open the name and attributes dialog.
    context.SetMessageHandler(kMsgLocationMapInfo, [&context](qintptr, qintptr) -> qintptr {
        CTavrelDoc& doc = context.Document();
        if (context.IsBusy() || !doc.RunCommand([&context] { ShowLocationMapInfo(context); }))
            return 0;
        return 1;
    });
}

}  // namespace app
