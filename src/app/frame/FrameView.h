#pragma once

#include <QPoint>
#include <QSize>
#include <memory>
#include <optional>

#include "app/doc/TavrelDoc.h"
#include "app/view/ViewDisplay.h"
#include "fe/Point2.h"
#include "fe/geo/GeoPoint.h"
#include "fe/geo/TileCacheClear.h"
#include "view/DisplayMode.h"

class CMainFrame;
class CTavrelDoc;
class CTavrelView;
class MarkStyle;
class QWidget;

namespace app {

struct UiState;

// What the frame's commands ask of the main view. The frame always holds one (CMainFrame::ViewPort):
// until InstallMainView puts the view's own in its place, and so in a frame built without the view as the
// tests of its commands build it, one that shows no picture and answers from the document's site overview.
class FrameView
{
public:
    virtual ~FrameView() = default;

    // The overview fits the photos with positions from photo index `first` to the end of the list.
    virtual void FitToPhotos(int first) = 0;
    // The view fits the current map again.
    virtual void FitCurrentMap() = 0;
    // The centre of the web map shown.
    virtual fe::geo::GeoPoint MapCentre() const = 0;
    // The client centre in the shown picture map's pixels ((0, 0) when no picture map shows).
    virtual Point2 CentreOnPicture() const = 0;
    virtual int TileZoom() const = 0;
    // The site overview shown, which a new web map covers.
    virtual SiteOverview Overview() const = 0;
    // The view's client size in pixels (empty without the view), and the overview shown at a centre and
    // a tile zoom (a track just read).
    virtual QSize Size() const = 0;
    virtual void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) = 0;
    // The mark template the view draws with, copied into the drawings (null without the view: the template's
    // defaults are used then).
    virtual const MarkStyle* CurrentMarkStyle() const = 0;
    // Where on the screen the view shows the mark of photo `photoId`; nothing when it is not in sight.
    virtual std::optional<QPoint> MarkOnScreen(int photoId) const = 0;
    // The 表示 menu's switches and the photo-number kind both drawers follow.
    virtual void ToggleDisplaySwitch(ViewDisplay::Switch which) = 0;
    virtual void SetNumberKind(int kind) = 0;
    // What the modeless dialogs make the view draw (ViewDisplay::Dialogs), set by each dialog's owner
    // whenever it may have changed; the view draws again when it did.
    virtual void SetSiteMapDialog(bool shown, bool photos, int activeRow) = 0;
    virtual void SetSortLine(bool shown) = 0;
    virtual void SetTrackDialog(bool shown) = 0;
    // 写真位置マークの設定 over `owner`: the view shows each change while the dialog is open, and keeps the
    // templates after OK.
    virtual void EditMarkTemplates(QWidget* owner) = 0;
    // The point and tile zoom where the view's context menu opened.
    virtual fe::geo::GeoPoint ClickedPoint() const = 0;
    virtual int ClickedZoom() const = 0;
    // The view's tile cache emptied, its tile requests restarted on the site list, its picture drawn again.
    virtual fe::geo::TileCacheClearResult ClearTileCache() = 0;
    virtual void RestartTileRequests() = 0;
    virtual void RequestRender() = 0;
    // Whether the view shows a location map (not the overview or a site map); the latitude/longitude box it
    // shows for a site map of `aspect` (false without the view); site map `index` shown (the site-map
    // dialog's).
    virtual bool ShowsLocationMap() const = 0;
    virtual bool VisibleLatLongBox(Rect2& box, int& kind, int& zoom, double aspect) const = 0;
    virtual bool ShowSiteMap(int index) = 0;
    // The overview on the project's base-map kind (the site-map dialog's without a site map).
    virtual void ShowBaseMapOverview() = 0;
    // The mode the view shows in (the overview without the view), read without gathering the whole state.
    DisplayMode Mode() const;
    // The view's part of the command state: its mode, whether it shows a site map, and the 表示 menu's
    // switches and photo-number kind. Nothing without the view.
    virtual void AddViewState(UiState& state) const = 0;
};

// The frame's view before the main view is put in: no picture; the centre and zoom of the document's
// site overview.
std::unique_ptr<FrameView> MakeOverviewOnlyView(const CTavrelDoc& document);
// The main view as the frame's commands reach it.
std::unique_ptr<FrameView> MakeMainViewPort(CTavrelView& view);

}  // namespace app
