#include "app/frame/TrackCommands.h"

#include <vector>

#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MapCommandSupport.h"
#include "app/frame/MapCommands.h"
#include "app/track/IchimillLocusDlg.h"
#include "app/track/TrackActions.h"
#include "model/AppSettings.h"

namespace app {
namespace {

// The track dialog's answer for the current map: its zone when it is a background map in a plane
// zone, 0 for any other map, -1 without a current map.
int PlaneZoneOfCurrentMap(const UiState& state)
{
    if (!state.currentMap)
        return -1;
    const bool planeZone = state.currentMapZone >= 1 && state.currentMapZone <= 19;
    return state.currentMapKind == 1 && planeZone ? state.currentMapZone : 0;
}

// The frame and its view as the track dialog reaches them.
class FrameTrackHost final : public TrackDialogHost
{
public:
    FrameTrackHost(CMainFrame& frame, CTrackCommands& commands) : m_frame(frame), m_commands(commands) {}

    int CurrentMapZone() const override { return PlaneZoneOfCurrentMap(m_frame.CurrentState()); }
    DisplayMode ViewMode() const override { return m_frame.CurrentState().viewMode; }
    QSize ViewSize() const override { return m_frame.ViewPort().Size(); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override
    {
        m_frame.ViewPort().ShowOverview(centre, zoom);
    }
    void PlacePhotos() override
    {
        (void)m_frame.Document().RunCommand([this] { m_commands.PlaceSelectedPhotos(); });
    }
    void Closed() override { m_commands.CloseDialog(); }

private:
    CMainFrame& m_frame;
    CTrackCommands& m_commands;
};

}  // namespace

CTrackCommands::CTrackCommands(CMainFrame& frame)
    : m_frame(frame), m_host(std::make_unique<FrameTrackHost>(frame, *this))
{
    // The dialog belongs to the project it was opened on.
    connect(&m_frame.Document(), &CTavrelDoc::ProjectChanged, this, [this](const ProjectNotice& notice) {
        const ProjectChanges kinds = notice.kinds;
        if (kinds == kWholeProject)
            DestroyDialog();
    });
}

CTrackCommands::~CTrackCommands() = default;

CIchimillLocusDlg* CTrackCommands::Dialog() const
{
    return m_dialog.get();
}

bool CTrackCommands::DialogVisible() const
{
    return m_dialog.Visible();
}

void CTrackCommands::OpenDialog()
{
    if (DialogVisible()) {
        m_dialog.Show(true);
        return;
    }
    CTavrelDoc& document = m_frame.Document();
    if (document.GetProject().maps.CurrentIndex() >= 0)
        mapcmd::ShowMap(m_frame, -1);
    if (!m_dialog) {
        m_dialog.Hold(new CIchimillLocusDlg(document, document.appSettings, AppSettings::FilePath(), *m_host,
                                            &m_frame));
        m_dialog->setObjectName(QStringLiteral("IchimillLocusDlg"));
    }
    m_dialog.Show(true);
    m_frame.UpdateCommandStates();
}

void CTrackCommands::DestroyDialog()
{
    if (!m_dialog.Destroy())
        return;
    m_frame.UpdateCommandStates();
}

void CTrackCommands::CloseDialog()
{
    DestroyDialog();
    ClearTrackCurrentPoints(m_frame.Document());
}

void CTrackCommands::Hide()
{
    if (m_dialog.Visible()) {
        m_dialog.Hide(false);
        m_frame.UpdateCommandStates();
    }
}

void CTrackCommands::PlaceSelectedPhotos()
{
    CTavrelDoc& document = m_frame.Document();
    if (!DialogVisible())
        return;
    const UiState state = m_frame.CurrentState();
    const std::vector<int> photos = document.GetProject().photos.SelectedIndexes();
    const int track = m_dialog->SelectedTrack();
    // The messages for a missing track or photo come first; the positions change only on the overview.
    if (track >= 0 && !photos.empty() && state.viewMode != DisplayMode::Overview)
        return;
    (void)PlacePhotosOnTrack(document, track, photos, m_dialog.get());
}

void InstallTrackCommands(CMainFrame& frame)
{
    CTrackCommands* commands = &frame.Tracks();
    frame.SetCommandHandler(kCmdTrack, [commands] { commands->OpenDialog(); });
    frame.SetCommandHandler(kCmdPlaceOnTrack, [commands] { commands->PlaceSelectedPhotos(); });
    frame.SetMessageHandler(kMsgCloseIchimillDlg, [commands](qintptr, qintptr) {
        commands->CloseDialog();
        return qintptr(1);
    });
}

}  // namespace app
