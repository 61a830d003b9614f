#include "app/frame/TrackCommands.h"

#include <vector>

#include "app/defs/CommandIds.h"
#include "app/defs/FrameMessages.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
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
    return state.currentMapKind == LocationMap::kRegisteredPicture && planeZone ? state.currentMapZone : 0;
}

// The frame and its view as the track dialog reaches them.
class FrameTrackHost final : public TrackDialogHost
{
public:
    FrameTrackHost(CommandContext& context, CTrackCommands& commands)
        : m_context(context), m_commands(commands)
    {
    }

    int CurrentMapZone() const override { return PlaneZoneOfCurrentMap(m_context.CurrentState()); }
    DisplayMode ViewMode() const override { return m_context.ViewPort().Mode(); }
    QSize ViewSize() const override { return m_context.ViewPort().Size(); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override
    {
        m_context.ViewPort().ShowOverview(centre, zoom);
    }
    void PlacePhotos() override
    {
        (void)m_context.Document().RunCommand([this] { m_commands.PlaceSelectedPhotos(); });
    }
    void Closed() override { m_commands.CloseDialog(); }

private:
    CommandContext& m_context;
    CTrackCommands& m_commands;
};

}  // namespace

CTrackCommands::CTrackCommands(CommandContext& context)
    : m_context(context), m_host(std::make_unique<FrameTrackHost>(context, *this))
{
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
    CTavrelDoc& document = m_context.Document();
    if (document.GetProject().maps.CurrentIndex() >= 0)
        mapcmd::ShowMap(m_context, -1);
    if (!m_dialog) {
        m_dialog.Hold(new CIchimillLocusDlg(document, document.appSettings, AppSettings::FilePath(), *m_host,
                                            m_context.DialogOwner()));
        m_dialog->setObjectName(QStringLiteral("IchimillLocusDlg"));
    }
    m_dialog.Show(true);
    TellView();
}

void CTrackCommands::DestroyDialog()
{
    (void)m_dialog.Destroy();
    TellView();
}

void CTrackCommands::TellView()
{
    m_context.ViewPort().SetTrackDialog(m_dialog.Visible());
}

void CTrackCommands::FollowDisplay(const ViewDisplay&)
{
    // The dialog's placing button and plane table follow the mode and the map now shown.
    if (m_dialog)
        m_dialog->OnLocationMapChanged();
}

void CTrackCommands::CloseDialog()
{
    DestroyDialog();
    ClearTrackCurrentPoints(m_context.Document());
}

void CTrackCommands::Hide()
{
    if (m_dialog.Visible())
        m_dialog.Hide(false);
    TellView();
}

void CTrackCommands::PlaceSelectedPhotos()
{
    CTavrelDoc& document = m_context.Document();
    if (!DialogVisible())
        return;
    const UiState state = m_context.CurrentState();
    const std::vector<int> photos = document.GetProject().photos.SelectedIndexes();
    const int track = m_dialog->SelectedTrack();
    // The messages for a missing track or photo come first; the positions change only on the overview.
    if (track >= 0 && !photos.empty() && state.viewMode != DisplayMode::Overview)
        return;
    // The dialog covers much of the map: the status bar says what moved.
    if (const std::optional<TrackPlacementResult> result =
            PlacePhotosOnTrack(document, track, photos, m_dialog.get()))
        m_context.ShowStatusText(TrackPlacementStatusText(*result));
}

void InstallTrackCommands(CommandContext& context)
{
    CTrackCommands* commands = &context.Tracks();
    context.SetCommandHandler(kCmdTrack, [commands] { commands->OpenDialog(); });
    context.SetCommandHandler(kCmdPlaceOnTrack, [commands] { commands->PlaceSelectedPhotos(); });
}

}  // namespace app
