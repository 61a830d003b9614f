// The frame's commands reaching the main view, and what they reach before it is there.
#include "app/frame/FrameView.h"

#include "app/defs/CommandRules.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/SettingsCommands.h"
#include "app/view/TavrelView.h"
#include "fe/geo/MapServer.h"
#include "model/LocationMap.h"

namespace app {
namespace {

// The view shows the mark templates edited in place: the current one applied and drawn again.
class ViewShowsMarks final : public LiveSettingView
{
public:
    // The live preview EditMarkSettings is given: on each change in the dialog the current
    // template is applied and a render is asked for, so an edit shows in the view before OK.
    explicit ViewShowsMarks(CTavrelView& view) : m_view(view) {}
    void ShowLiveSetting() override
    {
        m_view.ApplyCurrentMarkTemplate();
        m_view.RequestRender();
    }

private:
    CTavrelView& m_view;
};

// The frame's view until InstallMainView replaces it: every call that would change the picture
// does nothing, and each reading comes from the document's site overview fields, so the frame's
// commands run and answer consistently in a frame built without a view.
class OverviewOnlyView final : public FrameView
{
public:
    explicit OverviewOnlyView(const CTavrelDoc& document) : m_document(document) {}

    void FitToPhotos(int) override {}
    void FitCurrentMap() override {}
    fe::geo::GeoPoint MapCentre() const override
    {
        // The overview box's centre is passed as x first and y second; with no view, the context
        // menu's clicked point is this same centre and its zoom is the overview zoom.
        const Point2 centre = m_document.overviewBox.Centre();
        return fe::geo::GeoPoint(centre.x, centre.y);
    }
    Point2 CentreOnPicture() const override { return Point2(); }
    int TileZoom() const override { return m_document.overviewZoom; }
    SiteOverview Overview() const override
    {
        // Built in the order box, kind, zoom from the document's three overview fields.
        return {m_document.overviewBox, m_document.overviewKind, m_document.overviewZoom};
    }
    QSize Size() const override { return QSize(); }
    void ShowOverview(const fe::geo::GeoPoint&, int) override {}
    const MarkStyle* CurrentMarkStyle() const override { return nullptr; }
    std::optional<QPoint> MarkOnScreen(int) const override { return std::nullopt; }
    void ToggleDisplaySwitch(ViewDisplay::Switch) override {}
    void SetNumberKind(int) override {}
    void SetSiteMapDialog(bool, bool, int) override {}
    void SetSortLine(bool) override {}
    void SetTrackDialog(bool) override {}
    void EditMarkTemplates(QWidget*) override {}
    fe::geo::GeoPoint ClickedPoint() const override { return MapCentre(); }
    int ClickedZoom() const override { return m_document.overviewZoom; }
    // A default-constructed result: nothing is cleared.
    fe::geo::TileCacheClearResult ClearTileCache() override { return {}; }
    void RestartTileRequests() override {}
    void RequestRender() override {}
    bool ShowsLocationMap() const override { return false; }
    // Returns false and leaves box, kind and zoom untouched, so callers must check the result
    // before reading them.
    bool VisibleLatLongBox(Rect2&, int&, int&, double) const override { return false; }
    bool ShowSiteMap(int) override { return false; }
    void ShowBaseMapOverview() override {}
    void AddViewState(UiState&) const override {}

private:
    const CTavrelDoc& m_document;
};

// Passes each call on to the main view it holds by reference; the view must outlive this object.
class MainViewPort final : public FrameView
{
public:
    explicit MainViewPort(CTavrelView& view) : m_view(view) {}

    void FitToPhotos(int first) override { m_view.FitToPhotos(first); }
    void FitCurrentMap() override { m_view.FitCurrentMap(); }
    fe::geo::GeoPoint MapCentre() const override { return m_view.MapServer().Center(); }
    Point2 CentreOnPicture() const override { return m_view.ClientCentreOnPicture(); }
    int TileZoom() const override { return m_view.Zoom(); }
    SiteOverview Overview() const override { return m_view.Overview(); }
    QSize Size() const override { return m_view.ClientSize(); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override { m_view.ShowOverviewAt(centre, zoom); }
    const MarkStyle* CurrentMarkStyle() const override { return m_view.MarkSettings().Current(); }
    std::optional<QPoint> MarkOnScreen(int photoId) const override
    {
        // The mark's point is in client coordinates: it is dropped when there is none or it lies
        // outside the view's rectangle, otherwise it is mapped to the screen, e.g. (10, 20) in a
        // view whose top-left is at (300, 200) on screen gives (310, 220).
        const std::optional<QPoint> mark = m_view.MarkClientPoint(photoId);
        if (!mark || !m_view.rect().contains(*mark))
            return std::nullopt;
        return m_view.mapToGlobal(*mark);
    }
    void ToggleDisplaySwitch(ViewDisplay::Switch which) override { m_view.ToggleDisplaySwitch(which); }
    void SetNumberKind(int kind) override { m_view.SetNumberKind(kind); }
    void SetSiteMapDialog(bool shown, bool photos, int activeRow) override
    {
        m_view.SetSiteMapDialog(shown, photos, activeRow);
    }
    void SetSortLine(bool shown) override { m_view.SetSortLine(shown); }
    void SetTrackDialog(bool shown) override { m_view.SetTrackDialog(shown); }
    void EditMarkTemplates(QWidget* owner) override
    {
        // The preview object lives on this stack frame for the length of the dialog, and the save
        // function captures the view by pointer, so the templates are written through the view
        // only when EditMarkSettings calls it.
        ViewShowsMarks shown(m_view);
        CTavrelView* view = &m_view;
        EditMarkSettings(owner, m_view.MarkSettings(), shown, [view] { return view->SaveMarkSettings(); });
    }
    fe::geo::GeoPoint ClickedPoint() const override { return m_view.ClickedPoint(); }
    int ClickedZoom() const override { return m_view.ClickedZoom(); }
    fe::geo::TileCacheClearResult ClearTileCache() override { return m_view.ClearTileCache(); }
    // Whatever RestartTileRequests returns is discarded here.
    void RestartTileRequests() override { (void)m_view.RestartTileRequests(); }
    void RequestRender() override { m_view.RequestRender(); }
    // True exactly when the view has a current map; the overview and a site map have none.
    bool ShowsLocationMap() const override { return m_view.CurrentMap() != nullptr; }
    bool VisibleLatLongBox(Rect2& box, int& kind, int& zoom, double aspect) const override
    {
        return m_view.GetVisibleLatLongBox(box, kind, zoom, aspect);
    }
    bool ShowSiteMap(int index) override { return m_view.SelectSiteMap(index); }
    void ShowBaseMapOverview() override { m_view.ShowBaseMapOverview(); }
    void AddViewState(UiState& state) const override
    {
        // Only the view's mode, site-map flag, the six display switches and the number kind are
        // written; every other field keeps what the caller put there.
        const ViewDisplay& shown = m_view.Display();
        state.viewMode = shown.mode;
        state.siteMapShown = shown.siteMap;
        state.showShotPhotos = shown.Shows(ViewDisplay::kShotPhotos);
        state.showOverviewFrames = shown.Shows(ViewDisplay::kOverviewFrames);
        state.showMapPhotos = shown.Shows(ViewDisplay::kMapPhotos);
        state.showMapFrames = shown.Shows(ViewDisplay::kMapFrames);
        state.showGreyMarks = shown.Shows(ViewDisplay::kGreyMarks);
        state.showTracks = shown.Shows(ViewDisplay::kTracks);
        state.numberKind = shown.numberKind;
    }

private:
    CTavrelView& m_view;
};

}  // namespace

// Fills a default UiState with the view's part and returns only its mode; with the overview-only
// view nothing is added, so the result is UiState's default viewMode.
DisplayMode FrameView::Mode() const
{
    UiState state;
    AddViewState(state);
    return state.viewMode;
}

// The document is held by reference and must outlive the returned view.
std::unique_ptr<FrameView> MakeOverviewOnlyView(const CTavrelDoc& document)
{
    return std::make_unique<OverviewOnlyView>(document);
}

// Wraps the main view; the frame puts it in place of the overview-only one.
std::unique_ptr<FrameView> MakeMainViewPort(CTavrelView& view)
{
    return std::make_unique<MainViewPort>(view);
}

}  // namespace app
