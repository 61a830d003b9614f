// The furniture of a web location map in the frame's real view: the map's name stays clear of the zoom
// gauge, and the scale bar's labels stand apart at every zoom. Pictures of the 1000 m and 5000 m bars
// are left in pictures/ for a person to look at.
#include <cmath>
#include <map>
#include <optional>

#include "../../view/PixelCanvas.h"
#include "MainViewFixture.h"
#include "fe/gdi/LogFont.h"
#include "fe/geo/PlaneRectConverter.h"
#include "model/LocationMap.h"
#include "view/ScaleBar.h"

namespace {

// Pans the view (a user's drag) so that the point shows at the client point `at`.
void PutPointAt(CTavrelView& view, const fe::geo::GeoPoint& point, QPoint at)
{
    const Point2 now = view.LatLongToPixel(point, view.Zoom());
    const QSize client = view.ClientSize();
    view.MapServer().SetCenter(view.PixelToLatLong(view.Zoom(), client.width() / 2.0 + now.x - at.x(),
                                                   client.height() / 2.0 + now.y - at.y()));
    view.RenderView();
}

// The extent of the name band's red run on the row, as a rectangle reaching `depth` rows up.
QRect NameBand(const QImage& picture, int row, int depth)
{
    const auto [left, right] = LongestRedRun(picture, row);
    return right < left ? QRect() : QRect(QPoint(left, row - depth), QPoint(right, row));
}

// The view's furniture over a web location map as opened (fitted) and as a user pans it: the title box,
// the north arrow and the zoom gauge stand apart, the map's name band slides clear of all three, and
// no mark of the fitted map lies under the gauge.
TEST_F(MainViewTest, WebMapFurnitureNeverOverlaps)
{
    document.overviewKind = LocationMap::kWebStandard;
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(1280, 800));
    // A frame 100 pixels narrower than the view: centred, its right edge would lie under the zoom gauge.
    const int frameWidth = shown->ClientSize().width() - 100;
    const double degrees = frameWidth * 360.0 / (256 << 16);
    const Rect2 box(139.74, 35.67, 139.74 + degrees, 35.673);
    Edit([&](Project& p) {
        ASSERT_TRUE(p.maps.AddWebMap(LocationMap::kWebStandard, box, 16, false));
        LocationMap& map = p.maps.maps.back();
        map.zone = 9;
        map.name = QStringLiteral("名称未設定1");
        PlacedPhoto entry;
        entry.photoId = p.photos.photos.front().id;
        entry.x = box.x1 - 0.0002;  // just inside the frame's top right corner
        entry.y = box.y1 - 0.0002;
        map.photos.entries.push_back(entry);
    });
    ASSERT_TRUE(shown->SelectLocationMap(0));
    shown->FitCurrentMap();
    shown->RenderView();
    const LocationMap& map = document.GetProject().maps.maps.front();
    const locmap::ViewGsi& drawer = shown->WebDrawer();
    const int bandDepth = 24;
    const struct
    {
        const char* name;
        std::optional<QPoint> topLeftAt;   // where a pan puts the frame's top left corner
        std::optional<QPoint> topRightAt;  // or its top right corner
    } cases[] = {{"fitted", {}, {}},
                 {"top left under the title", QPoint(20, 40), {}},
                 {"top right under the gauge", {}, QPoint(shown->width() - 30, 60)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.topLeftAt)
            PutPointAt(*shown, fe::geo::GeoPoint(box.x0, box.y1), *c.topLeftAt);
        if (c.topRightAt)
            PutPointAt(*shown, fe::geo::GeoPoint(box.x1, box.y1), *c.topRightAt);
        // The view's own buffer, read in place: nothing draws into it again before the next pan, and a
        // copy of the whole picture for each look touched as many fresh pages as the picture has.
        const QImage& picture = shown->BackBuffer().Picture();
        picture.save(LookFolder() + QStringLiteral("web-map-furniture-%1.png").arg(QString::fromUtf8(c.name)));
        ASSERT_EQ(drawer.keepClear.size(), 3u) << "gauge, title box and north arrow";
        const QRect gauge = drawer.zoomGauge;
        const QRect title = drawer.keepClear[1];
        const QRect arrow =
            locmap::DrawLoc::NorthSymbolBox(drawer.style.northRadius, drawer.ScreenNorthArrowCentre(map));
        EXPECT_EQ(gauge, shown->MapServer().ZoomGaugeBox(shown->ClientSize().width()));
        EXPECT_FALSE(arrow.adjusted(-2, 0, 2, 0).intersects(gauge)) << "the north arrow touches the gauge";
        EXPECT_FALSE(title.intersects(gauge));
        EXPECT_FALSE(title.intersects(arrow));
        const Point2 corner = shown->LatLongToPixel(fe::geo::GeoPoint(box.x0, box.y1), shown->Zoom());
        if (corner.y - 2 > bandDepth) {
            const QRect band = NameBand(picture, int(corner.y) - 2, bandDepth);
            EXPECT_GE(band.width(), 40) << "no name band above the frame";
            for (const QRect& furniture : {gauge, title, arrow})
                EXPECT_FALSE(band.intersects(furniture)) << "the name band runs into the furniture";
        }
        if (!c.topLeftAt && !c.topRightAt) {
            const std::optional<QPoint> mark = shown->MarkClientPoint(map.photos.entries.front().photoId);
            ASSERT_TRUE(mark.has_value());
            EXPECT_FALSE(gauge.adjusted(-8, 0, 0, 8).contains(*mark)) << "the gauge covers a mark";
        }
    }
}

TEST_F(MainViewTest, WebMapNameAndScaleBarLabelsStayReadable)
{
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(1024, 720));
    const Rect2 box(139.74, 35.67, 139.748, 35.674);
    Edit([&](Project& p) {
        ASSERT_TRUE(p.maps.AddWebMap(LocationMap::kWebStandard, box, 16, false));
        LocationMap& map = p.maps.maps.back();
        map.zone = 9;
        map.name = QStringLiteral("名称未設定1");
    });
    ASSERT_TRUE(shown->SelectLocationMap(0));
    shown->FitCurrentMap();
    const int width = shown->BackBuffer().Width(), height = shown->BackBuffer().Height();

    // Panned so that the frame's top right corner lies under the zoom gauge, the name band along the top
    // edge is drawn whole to the left of the gauge.
    const QRect gauge = shown->MapServer().ZoomGaugeBox(width);
    const Point2 asFitted = shown->LatLongToPixel(fe::geo::GeoPoint(box.x1, box.y1), shown->Zoom());
    PutPointAt(*shown, fe::geo::GeoPoint(box.x1, box.y1), QPoint(gauge.left() + 10, int(asFitted.y)));
    const Point2 corner = shown->LatLongToPixel(fe::geo::GeoPoint(box.x1, box.y1), shown->Zoom());
    ASSERT_GT(int(corner.x), gauge.left());
    const int bandRow = int(corner.y) - 2;
    ASSERT_TRUE(bandRow > 0 && bandRow < gauge.bottom());
    const QImage& fitted = shown->BackBuffer().Picture();  // read in place before the next drawing
    fitted.save(LookFolder() + QStringLiteral("web-map-name-and-gauge.png"));
    const auto [bandLeft, bandRight] = LongestRedRun(fitted, bandRow);
    EXPECT_GE(bandRight - bandLeft, 40) << "no name band above the frame";
    EXPECT_LT(bandRight, gauge.left()) << "the name band lies under the zoom gauge";

    // The scale bar at each zoom: its labels under the bar (baseline 20 px above the bottom, right end
    // 30 px from the right) never run together.
    fe::gdi::LogFontAry fonts;
    fonts.Add(QStringLiteral("ＭＳゴシック"), 12, 0);
    const QFontMetrics metrics(fe::gdi::ToQFont(fonts.front()));
    fe::geo::PlaneRectConverter zone;
    ASSERT_TRUE(zone.SetZone(9));
    std::map<int, int> rowsSeen;
    for (int zoom = 8; zoom <= 18; ++zoom) {
        SCOPED_TRACE(zoom);
        shown->MapServer().SetZoom(zoom);
        shown->RenderView();
        const QImage& picture = shown->BackBuffer().Picture();  // read in place until the next zoom's drawing
        // The row the view chose, from the metres its width covers along the map's south edge.
        const Rect2 visible = shown->MapServer().VisibleBounds(width, height);
        const Point2 west = zone.ToPlaneXY(fe::geo::GeoPoint(visible.x0, box.y0));
        const Point2 east = zone.ToPlaneXY(fe::geo::GeoPoint(visible.x1, box.y0));
        const int row = locmap::ChooseScaleBar(width / 4, std::hypot(east.x - west.x, east.y - west.y)).row;
        ASSERT_GE(row, 0);
        rowsSeen[locmap::kScaleBarSteps[row].length] = zoom;
        if (locmap::kScaleBarSteps[row].length == 1000 || locmap::kScaleBarSteps[row].length == 5000)
            picture.save(LookFolder() +
                         QStringLiteral("web-map-scale-%1m.png").arg(locmap::kScaleBarSteps[row].length));

        const int baseline = height - 20;
        int boxLeft = width - 10;
        while (boxLeft > 0 && picture.pixel(boxLeft - 1, baseline + 16) == qRgb(255, 255, 255))
            --boxLeft;
        const auto pieces = DarkPieces(picture, QRect(boxLeft, baseline + 2, width - 8 - boxLeft, 15));
        const int widest = metrics.horizontalAdvance(QString::number(locmap::kScaleBarSteps[row].length));
        ASSERT_GE(pieces.size(), 2u) << "the first and the last label";
        for (const auto& [left, right] : pieces)
            EXPECT_LE(right - left + 1, widest) << "labels run together at x " << left;
    }
    EXPECT_TRUE(rowsSeen.contains(1000)) << "view width " << width;
    EXPECT_TRUE(rowsSeen.contains(5000)) << "view width " << width;
}

}  // namespace
