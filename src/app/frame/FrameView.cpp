// The frame's commands reaching the main view, and what they reach before it is there.
#include "app/frame/FrameView.h"

#include "app/doc/TavrelDoc.h"
#include "app/view/TavrelView.h"
#include "fe/geo/MapServer.h"

namespace app {
namespace {

class OverviewOnlyView final : public FrameView
{
public:
    explicit OverviewOnlyView(const CTavrelDoc* document) : m_document(document) {}

    void Restart() override {}
    void FitToPhotos(int) override {}
    void FitCurrentMap() override {}
    fe::geo::GeoPoint MapCentre() const override
    {
        const Point2 centre = m_document ? m_document->overviewBox.Centre() : Point2();
        return fe::geo::GeoPoint(centre.x, centre.y);
    }
    Point2 CentreOnPicture() const override { return Point2(); }
    int TileZoom() const override { return m_document ? m_document->overviewZoom : 0; }
    SiteOverview Overview() const override
    {
        if (!m_document)
            return SiteOverview();
        return {m_document->overviewBox, m_document->overviewKind, m_document->overviewZoom};
    }
    QSize Size() const override { return QSize(); }
    void ShowOverview(const fe::geo::GeoPoint&, int) override {}
    const MarkStyle* CurrentMarkStyle() const override { return nullptr; }

private:
    const CTavrelDoc* m_document;
};

class MainViewPort final : public FrameView
{
public:
    explicit MainViewPort(CTavrelView& view) : m_view(view) {}

    void Restart() override
    {
        m_view.InitViewAfterCreate();
        m_view.RequestRender();
    }
    void FitToPhotos(int first) override { m_view.FitToPhotos(first); }
    void FitCurrentMap() override { m_view.FitCurrentMap(); }
    fe::geo::GeoPoint MapCentre() const override { return m_view.MapServer().Center(); }
    Point2 CentreOnPicture() const override { return m_view.ClientCentreOnPicture(); }
    int TileZoom() const override { return m_view.Zoom(); }
    SiteOverview Overview() const override { return m_view.Overview(); }
    QSize Size() const override { return m_view.ClientSize(); }
    void ShowOverview(const fe::geo::GeoPoint& centre, int zoom) override { m_view.ShowOverviewAt(centre, zoom); }
    const MarkStyle* CurrentMarkStyle() const override { return m_view.MarkSettings().Current(); }

private:
    CTavrelView& m_view;
};

}  // namespace

std::unique_ptr<FrameView> MakeOverviewOnlyView(const CTavrelDoc* document)
{
    return std::make_unique<OverviewOnlyView>(document);
}

std::unique_ptr<FrameView> MakeMainViewPort(CTavrelView& view)
{
    return std::make_unique<MainViewPort>(view);
}

}  // namespace app
