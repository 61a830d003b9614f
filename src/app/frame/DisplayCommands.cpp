#include "app/frame/DisplayCommands.h"

#include <QAction>
#include <climits>

#include "app/FolderOpener.h"
#include "app/controls/BlankValues.h"
#include "app/defs/CommandIds.h"
#include "app/frame/MainFrame.h"
#include "app/frame/OutputCommands.h"
#include "app/frame/SettingsCommands.h"
#include "app/frame/WebAddresses.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/view/TavrelView.h"
#include "fe/Unset.h"

namespace app {
namespace {

QString CoordinateText(double value)
{
    if (IsUnset(value) || value == kBlankReal)
        return QString();
    return QString::number(value, 'f', 7);
}

// The view shows the mark templates edited in place: the current one applied and drawn again.
class ViewShowsMarks final : public LiveSettingView
{
public:
    explicit ViewShowsMarks(CTavrelView& view) : m_view(view) {}
    void ShowLiveSetting() override
    {
        m_view.ApplyCurrentMarkTemplate();
        m_view.RequestRender();
    }

private:
    CTavrelView& m_view;
};

}  // namespace

QString WebMapPointAddress(const QString& base, double latitude, double longitude, int zoom)
{
    const QString zoomText = zoom == kBlankInt ? QString() : QString::number(zoom);
    return base + QStringLiteral("/maps/@") + CoordinateText(latitude) + QLatin1Char(',') +
           CoordinateText(longitude) + QLatin1Char(',') + zoomText + QLatin1Char('z');
}

void ToggleTracks(CTavrelView& view)
{
    view.ToggleDisplaySwitch(ViewDisplay::kTracks);
}

void SetPhotoNumberKind(CMainFrame& frame, CTavrelView& view, int kind)
{
    view.SetNumberKind(kind);
    frame.PhotoListPane().ApplyViewMode(view.ViewMode(), kind);
}

void InstallDisplayCommands(CMainFrame& frame, CTavrelView& view)
{
    CTavrelView* v = &view;
    const struct
    {
        int command;
        ViewDisplay::Switch which;
    } switches[] = {
        {kCmdShowPhotoPositions, ViewDisplay::kShotPhotos},
        {kCmdShowMapFramesOnWeb, ViewDisplay::kOverviewFrames},
        {kCmdShowMapPhotoPositions, ViewDisplay::kMapPhotos},
        {kCmdShowMapFramesOnMap, ViewDisplay::kMapFrames},
        {kCmdShowGreyPhotoMarks, ViewDisplay::kGreyMarks},
    };
    // A switch of the view: flipped, then drawn again by the view. Nothing is saved.
    for (const auto& s : switches)
        frame.SetCommandHandler(s.command, [v, which = s.which] { v->ToggleDisplaySwitch(which); });
    frame.SetCommandHandler(kCmdViewAll, [v] { v->FitCurrentMap(); });
    frame.SetCommandHandler(kCmdShowTrack, [v] { ToggleTracks(*v); });
    frame.SetCommandHandler(kCmdPhotoNumbers, [&frame, v] { SetPhotoNumberKind(frame, *v, 0); });
    frame.SetCommandHandler(kCmdMapPhotoNumbers, [&frame, v] { SetPhotoNumberKind(frame, *v, 1); });
    for (const int command :
         {kCmdShowPhotoPositions, kCmdShowMapFramesOnWeb, kCmdShowMapPhotoPositions, kCmdShowMapFramesOnMap,
          kCmdShowGreyPhotoMarks, kCmdShowTrack, kCmdPhotoNumbers, kCmdMapPhotoNumbers})
        if (QAction* action = frame.Action(command))
            action->setCheckable(true);

    // The mark templates are the view's; it shows every edit while the dialog is open.
    frame.SetCommandHandler(kCmdMarkSettings, [&frame, v] {
        ViewShowsMarks shown(*v);
        EditMarkSettings(&frame, v->MarkSettings(), shown, [v] { return v->SaveMarkSettings(); });
    });

    InstallTileCommands(frame, view);

    frame.SetCommandHandler(kCmdAttribution,
                            [] { (void)OpenWebAddress(QString::fromUtf8(kTileListPageAddress)); });
    // The point and zoom are those the view kept when its context menu opened.
    frame.SetCommandHandler(kCmdOpenWebMapInBrowser, [v] {
        const fe::geo::GeoPoint& point = v->ClickedPoint();
        (void)OpenWebAddress(WebMapPointAddress(QString::fromUtf8(kWebMapServiceAddress), point.latitude,
                                                point.longitude, v->ClickedZoom()));
    });
}

}  // namespace app
