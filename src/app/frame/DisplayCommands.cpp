#include "app/frame/DisplayCommands.h"

#include <QAction>
#include <climits>

#include "app/FolderOpener.h"
#include "app/controls/BlankValues.h"
#include "app/defs/CommandIds.h"
#include "app/frame/CommandContext.h"
#include "app/frame/FrameView.h"
#include "app/frame/OutputCommands.h"
#include "app/frame/SettingsCommands.h"
#include "app/frame/WebAddresses.h"
#include "app/panes/PanePhotoDlg.h"
#include "fe/Unset.h"
#include "view/MarkNumbering.h"

namespace app {
namespace {

QString CoordinateText(double value)
{
    if (IsUnset(value) || value == kBlankReal)
        return QString();
    return QString::number(value, 'f', 7);
}

}  // namespace

QString WebMapPointAddress(const QString& base, double latitude, double longitude, int zoom)
{
    const QString zoomText = zoom == kBlankInt ? QString() : QString::number(zoom);
    return base + QStringLiteral("/maps/@") + CoordinateText(latitude) + QLatin1Char(',') +
           CoordinateText(longitude) + QLatin1Char(',') + zoomText + QLatin1Char('z');
}

void SetPhotoNumberKind(CommandContext& context, int kind)
{
    // The photo pane's columns follow the view's DisplayChanged.
    context.ViewPort().SetNumberKind(kind);
}

void InstallDisplayCommands(CommandContext& context)
{
    // The port is asked each time: the frame's port is the main view's while the view is there.
    CommandContext* c = &context;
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
        {kCmdShowTrack, ViewDisplay::kTracks},
    };
    // A switch of the view: flipped, then drawn again by the view. Nothing is saved.
    for (const auto& s : switches)
        context.SetCommandHandler(s.command,
                                  [c, which = s.which] { c->ViewPort().ToggleDisplaySwitch(which); });
    context.SetCommandHandler(kCmdViewAll, [c] { c->ViewPort().FitCurrentMap(); });
    context.SetCommandHandler(kCmdPhotoNumbers, [c] { SetPhotoNumberKind(*c, locmap::kNumberByListPlace); });
    context.SetCommandHandler(kCmdMapPhotoNumbers,
                              [c] { SetPhotoNumberKind(*c, locmap::kNumberByPlacedText); });
    for (const int command :
         {kCmdShowPhotoPositions, kCmdShowMapFramesOnWeb, kCmdShowMapPhotoPositions, kCmdShowMapFramesOnMap,
          kCmdShowGreyPhotoMarks, kCmdShowTrack, kCmdPhotoNumbers, kCmdMapPhotoNumbers})
        if (QAction* action = context.Action(command))
            action->setCheckable(true);

    // The mark templates are the view's; it shows every edit while the dialog is open.
    context.SetCommandHandler(kCmdMarkSettings, [c] { c->ViewPort().EditMarkTemplates(c->DialogOwner()); });

    InstallTileCommands(context);

    context.SetCommandHandler(kCmdAttribution,
                              [] { (void)OpenWebAddress(QString::fromUtf8(kTileListPageAddress)); });
    // The point and zoom are those the view kept when its context menu opened.
    context.SetCommandHandler(kCmdOpenWebMapInBrowser, [c] {
        const FrameView& view = c->ViewPort();
        const fe::geo::GeoPoint point = view.ClickedPoint();
        (void)OpenWebAddress(WebMapPointAddress(QString::fromUtf8(kWebMapServiceAddress), point.latitude,
                                                point.longitude, view.ClickedZoom()));
    });
}

}  // namespace app
