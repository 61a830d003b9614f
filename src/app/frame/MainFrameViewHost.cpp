// The main frame as the host of the main view.
#include "app/frame/MainFrameViewHost.h"

#include <QAction>

#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/DisplayCommands.h"
#include "app/frame/LedgerCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommands.h"
#include "app/frame/PhotoOrdering.h"
#include "app/frame/PhotoPropertyCommands.h"
#include "app/frame/SiteMapCommands.h"
#include "app/frame/TrackCommands.h"
#include "app/ledger/ReportLocPhotoDlg.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/sitemap/CmdSiteMapDlg.h"
#include "app/track/IchimillLocusDlg.h"
#include "app/view/TavrelView.h"
#include "app/view/ViewContextMenu.h"
#include "app/view/ViewHost.h"
#include "model/AppSettings.h"
#include "model/LocationMap.h"

namespace app {
namespace {

class FrameViewHost final : public ViewHost
{
public:
    explicit FrameViewHost(CMainFrame& frame) : m_frame(frame) {}

    void SetStatusPixel(int x, int y) override { m_frame.SetStatusPixel(x, y); }
    void SetStatusPlaneXY(int zone, double y, double x) override { m_frame.SetStatusPlaneXY(zone, y, x); }
    void SetStatusLatLong(double latitude, double longitude, int zone) override
    {
        m_frame.SetStatusLatLong(latitude, longitude, zone);
    }
    void HoldCalloutAnchoring(bool held) override
    {
        if (CCmdSiteMapDlg* dialog = m_frame.SiteMaps().Dialog())
            dialog->HoldCalloutAnchoring(held);
    }
    UiState State() const override { return m_frame.CurrentState(); }
    void SelectTrackPoint(int pointIndex) override
    {
        if (CIchimillLocusDlg* dialog = m_frame.Tracks().Dialog())
            dialog->SelectTrackPoint(pointIndex);
    }

    // Straight to the frame's handler: the view's menu enabled the item by its own rule, which differs from
    // the menu bar's (the site-map dialog's overview menu over another view mode); also the commands
    // without a menu item (the sorts, the sort along the ledger's line, placing on a track, the browser).
    void RunFrameCommand(int command) override { m_frame.RunHandler(command); }
    void ShowOverlapCandidates(const std::vector<int>& photoIds) override
    {
        m_frame.PhotoListPane().SetOverlapPhotos(photoIds);
    }

private:
    CMainFrame& m_frame;
};

}  // namespace

std::unique_ptr<ViewHost> MakeMainFrameViewHost(CMainFrame& frame)
{
    return std::make_unique<FrameViewHost>(frame);
}

}  // namespace app

void CMainFrame::SetMainView(CTavrelView* view)
{
    m_view = view;
    m_viewPort = app::MakeMainViewPort(*view);
    setCentralWidget(view);
}

namespace app {
namespace {

// What the frame shows beside the view: the status bar's coordinate system and the command states. It
// follows the view's DisplayChanged and reads only the view; the photo pane and the track dialog follow the
// same notice themselves.
void FollowShownMap(CMainFrame& frame, const CTavrelView& view)
{
    const LocationMap* map = view.CurrentMap();
    frame.UpdateStatusCoordSystem(view.ViewMode(), map != nullptr, map ? map->zone : 0);
    // The rules read the view's mode and 表示 switches; the commands, the panes' controls and the
    // attribution follow them on the turn's gathering.
    frame.FollowStateChange();
}

}  // namespace

void InstallMainView(CMainFrame& frame, CTavrelView* view)
{
    frame.SetMainView(view);
    InstallDisplayCommands(frame);
    // The view says when it shows another map or mode, whatever made it (the document's current map, a map
    // gone, another project, a site map): the frame's parts beside it follow what it says.
    QObject::connect(view, &CTavrelView::DisplayChanged, &frame,
                     [&frame, view] { FollowShownMap(frame, *view); });
    QObject::connect(view, &CTavrelView::DisplayChanged, &frame.PhotoListPane(),
                     &CPanePhotoDlg::FollowDisplay);
    QObject::connect(view, &CTavrelView::DisplayChanged, &frame.Tracks(), &CTrackCommands::FollowDisplay);
    FollowShownMap(frame, *view);
    frame.PhotoListPane().FollowDisplay(view->Display());
}

}  // namespace app
