// Title box, map outlines with name bands, site areas, site-map box and callouts over web tiles.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <algorithm>

#include "PixelCanvas.h"
#include "model/LocationMap.h"
#include "model/LocationMapList.h"
#include "model/PhotoRecord.h"
#include "view/CalloutLayout.h"
#include "view/ViewGsi.h"

using namespace locmap;

namespace {

const QColor kBlue(0, 80, 176);
const QColor kRed(204, 0, 0);
const QColor kGreen(0, 100, 10);
const QColor kGround(0x88, 0x88, 0x88);

// A drawer over a 400 × 300 view at the zoom, centred on (139.75, 35.68).
struct WebView
{
    ViewGsi drawer;
    PixelCanvas canvas{400, 300};
    int zoom;

    explicit WebView(int z, bool overview = true) : zoom(z)
    {
        drawer.viewport.Set(z, fe::geo::GeoPoint(139.75, 35.68), 400, 300);
        if (overview)
            drawer.UseOverviewPalette();
        else
            drawer.UseMapPalette();
        drawer.SetupResources();
    }

    void Paint(const std::function<void(ViewGsi&)>& draw)
    {
        canvas.Paint([&](QPainter& p) {
            ASSERT_TRUE(drawer.BeginAtZoom(&p, zoom));
            draw(drawer);
            drawer.End();
        });
    }

    // A map whose outline is the screen rectangle (x0, y0)–(x1, y1), corners NW, NE, SE, SW.
    LocationMap MapOver(int kind, int x0, int y0, int x1, int y1, const QString& name = {}) const
    {
        LocationMap map(7);
        map.kind = kind;
        map.name = name;
        // Half a pixel away from the centre, so that truncation toward zero lands on the pixel itself.
        const auto nudge = [](int offset) { return offset + (offset < 0 ? -0.5 : 0.5); };
        const auto geo = [&](int x, int y) {
            fe::geo::GeoPoint p;
            p.SetFromWorldPixel(drawer.viewport.centreX + nudge(x - 200),
                                drawer.viewport.centreY + nudge(y - 150), zoom);
            return p;
        };
        map.outline = {geo(x0, y0), geo(x1, y0), geo(x1, y1), geo(x0, y1)};
        map.box = Rect2(map.outline[0].longitude, map.outline[2].latitude, map.outline[2].longitude,
                        map.outline[0].latitude);
        return map;
    }
};

TEST(Furniture, TitleBoxInTheMarkColourOfThePalette)
{
    for (const bool overview : {true, false}) {
        WebView view(15, overview);
        const QString title =
            overview ? QStringLiteral("地図 : 標準") : QStringLiteral("位置図 [ 座標系:緯度経度 ]");
        view.Paint([&](ViewGsi& d) { d.DrawTitleBox(title); });
        const QFontMetrics metrics(view.drawer.overlayRes.m_fonts[0]);
        const int w = metrics.horizontalAdvance(title);
        const int h = metrics.height();
        EXPECT_EQ(view.canvas.At(w + 20, 8 + h / 2), overview ? kBlue : kRed) << overview;
        EXPECT_EQ(view.canvas.At(4, 4), kGround);
        EXPECT_EQ(view.canvas.At(w + 26, 8 + h / 2), kGround);  // the box ends at W + 25
        // The title is written in the light colour inside the box.
        EXPECT_GT(view.canvas.Count(QRect(16, 8, w, h), QColor(255, 255, 255)), 20);
    }
}

TEST(Furniture, OverviewOutlinesByKindWithNamesFromZoom14)
{
    const struct
    {
        int kind;
        int zoom;
        bool outline;
        bool band;
    } cases[] = {
        {LocationMap::kPicture, 15, false, false},
        {LocationMap::kWebStandard, 13, true, false},
        {LocationMap::kWebStandard, 14, true, true},
        {LocationMap::kRegisteredPicture, 14, true, true},
    };
    for (const auto& c : cases) {
        WebView view(c.zoom);
        LocationMapList maps;
        maps.maps.push_back(view.MapOver(c.kind, 100, 120, 300, 250, QStringLiteral("第1工区")));
        PhotoList photos;
        view.Paint([&](ViewGsi& d) { d.DrawOverview(photos, maps, c.zoom, true, true); });
        // The outline's line along the bottom edge.
        EXPECT_EQ(view.canvas.Count(QRect(150, 248, 100, 5), kBlue) > 50, c.outline)
            << c.kind << " " << c.zoom;
        // The name band: along the top edge from its right end for web maps (outside, above it); along the
        // edge from point 3 towards point 0 for registered pictures. Its last 8 px hold no text.
        const QRect band =
            c.kind == LocationMap::kRegisteredPicture ? QRect(103, 243, 6, 5) : QRect(293, 100, 6, 15);
        EXPECT_EQ(view.canvas.Count(band, kBlue) > 20, c.band) << c.kind << " " << c.zoom;
    }
}

TEST(Furniture, TinySiteAreaIsASeventeenPixelCircle)
{
    WebView view(15);
    LocationMapList siteMaps;
    LocationMap map = view.MapOver(LocationMap::kWebStandard, 198, 148, 203, 151);
    map.showCallout = 1;
    siteMaps.maps.push_back(map);
    PhotoList photos;
    view.Paint([&](ViewGsi& d) { d.DrawSiteMapAreas(photos, siteMaps, -1, 15, true, true); });
    const QRect circle = view.canvas.BoundsOf(kRed);
    EXPECT_NEAR(circle.width(), 17, 1);
    EXPECT_NEAR(circle.height(), 17, 1);
    EXPECT_NEAR(circle.center().x(), 200, 1);
    // Without the callout flag there is no area.
    siteMaps.maps[0].showCallout = 0;
    WebView hidden(15);
    hidden.Paint([&](ViewGsi& d) { d.DrawSiteMapAreas(photos, siteMaps, -1, 15, true, true); });
    EXPECT_EQ(hidden.canvas.Count(hidden.canvas.image.rect(), kRed), 0);
}

// A drawer that cannot measure text, as with a face the system cannot render.
class MuteViewGsi : public ViewGsi
{
public:
    bool MeasureText(const QString&, QSize&) const override { return false; }
};

TEST(Furniture, SiteMapBoxHandlesUnlessItsNameCannotBeMeasured)
{
    const QColor white(255, 255, 255);
    const Rect2 view(0, 0, 400, 300);
    {
        WebView web(13);
        const LocationMap site =
            web.MapOver(LocationMap::kWebStandard, 150, 100, 250, 200, QStringLiteral("現場"));
        web.Paint([&](ViewGsi& d) { d.DrawSiteMapBox(site, view, 13); });
        EXPECT_EQ(web.canvas.At(150 - 5, 100 - 5), white);   // inside the top-left handle square
        EXPECT_EQ(web.canvas.At(150 - 6, 100 - 6), kGreen);  // its outline
        EXPECT_EQ(web.canvas.At(175, 100), kGreen);          // the box line
        EXPECT_EQ(web.canvas.At(200, 100 - 5), white);       // the handle in the middle of the top edge
    }
    {
        MuteViewGsi drawer;
        drawer.viewport.Set(14, fe::geo::GeoPoint(139.75, 35.68), 400, 300);
        drawer.UseOverviewPalette();
        drawer.SetupResources();
        WebView geometry(14);
        const LocationMap site =
            geometry.MapOver(LocationMap::kWebStandard, 150, 100, 250, 200, QStringLiteral("現場"));
        PixelCanvas canvas(400, 300);
        canvas.Paint([&](QPainter& p) {
            ASSERT_TRUE(drawer.BeginAtZoom(&p, 14));
            drawer.DrawSiteMapBox(site, view, 14);
            drawer.End();
        });
        EXPECT_EQ(canvas.At(175, 100), kGreen);           // the box is drawn
        EXPECT_EQ(canvas.At(150 - 5, 100 - 5), kGround);  // but no handles
    }
}

TEST(Furniture, CalloutGoesAwayFromTheMapCentre)
{
    const int w = 40, h = 10;
    const struct
    {
        const char* what;
        QPoint anchor;
        QPoint centre;
        bool right;
        bool below;
    } cases[] = {
        {"right of and below the centre", {300, 200}, {250, 150}, true, true},
        {"left of and above", {200, 100}, {250, 150}, false, false},
        {"right of and above", {300, 100}, {250, 150}, true, false},
        {"on the centre, left half, far from the top", {100, 200}, {100, 200}, true, false},
        {"on the centre, right half", {500, 200}, {500, 200}, false, false},
        {"on the centre near the top", {100, 60}, {100, 60}, true, true},
    };
    for (const auto& c : cases) {
        const CalloutLayout layout = LayOutCallout(c.anchor, c.centre, w, h, 1, 800, 600);
        if (c.right)
            EXPECT_GT(layout.box.x0, c.anchor.x()) << c.what;
        else
            EXPECT_LT(layout.box.x1, c.anchor.x()) << c.what;
        if (c.below)
            EXPECT_GT(layout.box.y0, c.anchor.y()) << c.what;
        else
            EXPECT_LT(layout.box.y1, c.anchor.y()) << c.what;
        // The box holds the text with 10 px beside it and 5 px above and below.
        EXPECT_EQ(layout.box.x0, layout.textAt.x() - 10) << c.what;
        EXPECT_EQ(layout.box.x1, layout.textAt.x() + w + 10) << c.what;
        EXPECT_EQ(layout.box.y1 - layout.box.y0, h + 10) << c.what;
        // The arrow starts on the box corner side nearest the anchor.
        EXPECT_TRUE(layout.target.x() == layout.box.x0 || layout.target.x() == layout.box.x1) << c.what;
        EXPECT_TRUE(layout.target.y() == layout.box.y0 || layout.target.y() == layout.box.y1) << c.what;
        EXPECT_EQ(layout.target.x() == layout.box.x0, c.right) << c.what;
        EXPECT_EQ(layout.target.y() == layout.box.y0, c.below) << c.what;
    }
}

TEST(Furniture, ALongCalloutStaysWithinThePicture)
{
    // An 800-pixel picture drawn at k = 1 (a view 800 wide) and at k = 2 (a view 400 wide drawn twice as
    // large, as the site map's picture is); names near either edge, one wider than the picture.
    const struct
    {
        const char* what;
        QPoint anchor;
        int k;
        int textWidth;
    } cases[] = {
        {"near the left edge, box to the left", {30, 200}, 1, 300},
        {"near the right edge, box to the right", {780, 200}, 1, 300},
        {"near the left edge, drawn twice as large", {30, 200}, 2, 300},
        {"near the right edge, drawn twice as large", {780, 200}, 2, 300},
        {"wider than the picture", {400, 200}, 1, 900},
    };
    for (const auto& c : cases) {
        const int viewWidth = 800 / c.k;
        const CalloutLayout layout =
            LayOutCallout(c.anchor, QPoint(400, 150), c.textWidth, 10, c.k, viewWidth, 600 / c.k);
        EXPECT_EQ(layout.box.x1 - layout.box.x0, c.textWidth + 20 * c.k) << c.what;
        EXPECT_GE(layout.box.x0, 0) << c.what;
        // The box's right edge is drawn on its last column, the picture's last one at most.
        if (c.textWidth + 20 * c.k < 800) {
            EXPECT_LE(layout.box.x1, 799) << c.what;
        }
        EXPECT_EQ(layout.textAt.x(), layout.box.x0 + 10 * c.k) << c.what;
    }
}

// A name wider than the picture leaves its callout box goes onto lines that each fit, in order and whole.
TEST(Furniture, ACalloutNameTooWideForThePictureIsBrokenIntoLines)
{
    // Ten pixels a character, a surrogate pair counted as one.
    const auto measure = [](const QString& text) { return 10 * int(text.toUcs4().size()); };
    const QString camera = QString::fromUtf8("\xF0\x9F\x93\xB7");
    const struct
    {
        const char* what;
        QString name;
        int width;
        QStringList lines;
    } cases[] = {
        {"a name that fits stays on its line", QStringLiteral("堤防右岸"), 40, {QStringLiteral("堤防右岸")}},
        {"a long name fills lines in order",
         QStringLiteral("国道12号改良工事"),
         40,
         {QStringLiteral("国道12"), QStringLiteral("号改良工"), QStringLiteral("事")}},
        {"a surrogate pair stays whole",
         QStringLiteral("ab") + camera + QStringLiteral("cd"),
         30,
         {QStringLiteral("ab") + camera, QStringLiteral("cd")}},
        {"a picture narrower than a character takes one a line",
         QStringLiteral("工区"),
         5,
         {QStringLiteral("工"), QStringLiteral("区")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BreakCalloutName(c.name, c.width, measure).join(u'|').toStdString(),
                  c.lines.join(u'|').toStdString())
            << c.what;
}

// A callout of several lines grows away from its anchor and stays within the picture's height.
TEST(Furniture, ACalloutOfSeveralLinesGrowsAwayFromItsAnchorWithinThePicture)
{
    const struct
    {
        const char* what;
        QPoint anchor;
        QPoint centre;  // of the map's outline: the box goes away from it
    } cases[] = {
        {"above the anchor: upward", {400, 150}, {400, 200}},
        {"below the anchor: downward", {400, 150}, {400, 100}},
        {"above the anchor near the top: moved down", {400, 45}, {400, 95}},
        {"below the anchor near the bottom: moved up", {400, 240}, {400, 190}},
    };
    for (const auto& c : cases) {
        const CalloutLayout one = LayOutCallout(c.anchor, c.centre, 100, 10, 1, 800, 300);
        CalloutLayout grown = one;
        GrowCallout(grown, c.anchor, 20, 300);
        EXPECT_EQ(grown.box.y1 - grown.box.y0, one.box.y1 - one.box.y0 + 20) << c.what;
        EXPECT_GE(grown.box.y0, 0) << c.what;
        EXPECT_LE(grown.box.y1, 299) << c.what;
        // The text keeps its place in the box, the arrow starts at one of its corners.
        EXPECT_EQ(grown.textAt.y() - grown.box.y0, one.textAt.y() - one.box.y0) << c.what;
        EXPECT_TRUE(grown.target.y() == grown.box.y0 || grown.target.y() == grown.box.y1) << c.what;
        const bool above = one.box.y1 <= c.anchor.y();
        const bool moved = one.box.y0 - (above ? 20 : 0) < 0 || one.box.y1 + (above ? 0 : 20) > 299;
        if (!moved) {
            EXPECT_EQ(grown.box.y0, one.box.y0 - (above ? 20 : 0)) << c.what;
        }
    }
}

// A callout moved clear of the boxes drawn before it keeps its arrow starting at the corner of the moved box
// nearest its anchor, whichever side of the anchor the box went to: the corner it started from moves with
// the box only while the box stays on the same side.
TEST(Furniture, AMovedCalloutsArrowStartsAtTheMovedBoxsCornerNearestItsAnchor)
{
    const struct
    {
        const char* what;
        QPoint anchor;
        QPoint centre;              // of the map's outline: the box goes away from it
        int pictureHeight;          // the picture is 400 wide
        std::vector<QPoint> taken;  // boxes drawn before, as moves of the callout's own box
        Rect2i box;                 // where it goes
        QPoint target;
    } cases[] = {
        {"moved down, still left of and above its anchor",
         {200, 150},
         {220, 170},
         300,
         {{0, 0}},
         Rect2i(115, 127, 195, 147),
         {195, 147}},
        {"moved down past its anchor",
         {200, 150},
         {220, 170},
         300,
         {{0, 0}, {0, 22}, {0, -22}},
         Rect2i(115, 149, 195, 169),
         {195, 149}},
        {"moved down, right of and below its anchor",
         {200, 150},
         {180, 130},
         300,
         {{0, 0}},
         Rect2i(205, 197, 285, 217),
         {205, 197}},
        {"moved up past its anchor",
         {200, 150},
         {180, 130},
         300,
         {{0, 0}, {0, 22}, {0, 44}, {0, -22}},
         Rect2i(205, 131, 285, 151),
         {205, 151}},
        {"mirrored to the anchor's other side in a picture one box high",
         {100, 10},
         {120, 30},
         24,
         {{0, 0}},
         Rect2i(105, 3, 185, 23),
         {105, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CalloutLayout laid = LayOutCallout(c.anchor, c.centre, 60, 10, 1, 400, c.pictureHeight);
        std::vector<Rect2i> taken;
        for (const QPoint& move : c.taken)
            taken.emplace_back(laid.box.x0 + move.x(), laid.box.y0 + move.y(), laid.box.x1 + move.x(),
                               laid.box.y1 + move.y());
        CalloutLayout moved = laid;
        ASSERT_TRUE(KeepCalloutClear(moved, c.anchor, taken, 2, 400, c.pictureHeight));
        const auto text = [](const Rect2i& r) {
            return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.x0).arg(r.y0).arg(r.x1).arg(r.y1).toStdString();
        };
        EXPECT_EQ(text(moved.box), text(c.box));
        EXPECT_EQ(moved.textAt - laid.textAt, QPoint(moved.box.x0 - laid.box.x0, moved.box.y0 - laid.box.y0));
        EXPECT_EQ(moved.target, c.target);
        // The arrow starts at a corner of the box, none nearer the anchor.
        const QPoint corners[] = {{moved.box.x0, moved.box.y0},
                                  {moved.box.x1, moved.box.y0},
                                  {moved.box.x0, moved.box.y1},
                                  {moved.box.x1, moved.box.y1}};
        EXPECT_NE(std::find(std::begin(corners), std::end(corners), moved.target), std::end(corners));
        const auto squared = [&c](const QPoint& p) { return QPoint::dotProduct(p - c.anchor, p - c.anchor); };
        for (const QPoint& corner : corners)
            EXPECT_LE(squared(moved.target), squared(corner));
    }
}

// A callout prints whole inside the picture, in a white box whose four edges lie inside it: a name wider
// than the picture drawn smaller and, where that is not enough, on further lines; a name pushed against the
// picture's left or right edge, at the view's scale and drawn twice as large as the site map's picture is,
// with a one-pixel line, whose side would be lost a pixel beyond the edge, and with the site map's own.
TEST(Furniture, ACalloutAtThePictureEdgeIsDrawnWholeInsideIt)
{
    const struct
    {
        const char* what;
        int length;
        int k;
        double line;    // the drawer's site line width: the callout's line
        QPoint anchor;  // in view pixels; (-1, -1): the middle of the map's north edge
    } cases[] = {
        {"wider than the picture, smaller on one line", 40, 1, 2.0, {-1, -1}},
        {"wider than the picture, on further lines", 120, 1, 2.0, {-1, -1}},
        {"pushed against the right edge", 12, 1, 1.0, {385, 100}},
        {"pushed against the right edge, drawn twice as large", 6, 2, 1.0, {385, 100}},
        {"pushed against the right edge, the site map's line", 6, 2, 8.2, {385, 100}},
        {"pushed against the left edge", 12, 1, 1.0, {15, 100}},
        {"pushed against the left edge, drawn twice as large", 6, 2, 1.0, {15, 100}},
    };
    for (const auto& c : cases) {
        WebView view(16, false);
        view.drawer.siteLineWidth = c.line;
        view.drawer.SetupResources();
        const int width = 400 * c.k, height = 300 * c.k;
        view.canvas = PixelCanvas(width, height);
        // The map's centre lies below and beside the anchor, so that the box goes up and towards the edge.
        const int mapLeft = c.anchor.x() < 0 ? 180 : c.anchor.x() > 200 ? 300 : 60;
        const int mapTop = c.anchor.x() < 0 ? 150 : 120;
        LocationMap map = view.MapOver(LocationMap::kWebStandard, mapLeft, mapTop, mapLeft + 40, mapTop + 40,
                                       QString(c.length, QChar(u'護')));
        if (c.anchor.x() < 0) {
            ASSERT_TRUE(map.SetCalloutAnchorFromOutline());
        } else {
            // On the pixel itself, as MapOver places the outline's corners.
            map.calloutAnchor.SetFromWorldPixel(view.drawer.viewport.centreX + c.anchor.x() - 200 + 0.5,
                                                view.drawer.viewport.centreY + c.anchor.y() - 150 + 0.5,
                                                view.zoom);
        }
        // Drawn k times as large, as the site map's picture is.
        view.Paint([&](ViewGsi& d) { d.DrawMapCallout(map, c.k, false, c.k); });
        // The box's white inside, and the callout's colour on either side of it in its middle row.
        int x0 = width, x1 = -1, y0 = height, y1 = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (view.canvas.At(x, y) == Qt::white)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        ASSERT_LE(x0, x1) << c.what;
        EXPECT_GT(x0, 0) << c.what;
        EXPECT_LT(x1, width - 1) << c.what;
        EXPECT_GT(y0, 0) << c.what;
        EXPECT_LT(y1, height - 1) << c.what;
        EXPECT_EQ(view.canvas.At(x0 - 1, (y0 + y1) / 2), kRed) << c.what;
        EXPECT_EQ(view.canvas.At(x1 + 1, (y0 + y1) / 2), kRed) << c.what;
        // A box pushed against an edge draws its side on the picture's outermost column.
        if (c.anchor.x() >= 0) {
            EXPECT_EQ(view.canvas.At(c.anchor.x() > 200 ? width - 1 : 0, (y0 + y1) / 2), kRed) << c.what;
        }
        // The characters' ink lies inside the box: a few pixels of the callout's colour for each.
        EXPECT_GT(view.canvas.Count(QRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1), kRed, 60), c.length * 4)
            << c.what;
    }
}

TEST(Furniture, OutputFrameIsCulledByItsCornerSpans)
{
    const Rect2 view(0, 0, 400, 300);
    const struct
    {
        const char* what;
        int x0, y0, x1, y1;
        bool drawn;
    } cases[] = {
        {"inside", 100, 80, 300, 220, true},
        {"across the right edge", 300, 80, 500, 220, true},
        {"above, reaching into the view", 100, -300, 300, 10, true},
        {"enclosing the whole view", -100, -100, 500, 400, false},
        {"beside and below", 500, 400, 600, 500, false},
    };
    for (const auto& c : cases) {
        WebView web(15, false);
        LocationMap map = web.MapOver(LocationMap::kWebStandard, c.x0, c.y0, c.x1, c.y1, QStringLiteral("A"));
        web.Paint([&](ViewGsi& d) { d.DrawOutputFrame(map, view, 15); });
        EXPECT_EQ(web.canvas.Count(web.canvas.image.rect(), kRed) > 0, c.drawn) << c.what;
    }
}

}  // namespace

// A web map whose box was never set lies (clamped) at the very edge of the coordinate range. Its frame
// must be culled or drawn without an integer overflow, in the output frame and in the site-map box alike.
TEST(Furniture, AMapWithoutABoxIsDrawnWithoutOverflow)
{
    for (const double angle : {0.0, 0.4}) {
        WebView web(15, false);
        LocationMap map(7);
        map.kind = LocationMap::kWebStandard;
        map.name = QStringLiteral("A");
        map.frame.angle = angle;
        ASSERT_TRUE(map.box.IsUnset());
        web.Paint([&](ViewGsi& d) {
            d.DrawOutputFrame(map, Rect2(0, 0, 400, 300), 15);
            d.DrawSiteMapBox(map, Rect2(0, 0, 400, 300), 15);
        });
        EXPECT_EQ(web.canvas.Count(web.canvas.image.rect(), kRed), 0) << angle;
    }
}

// A site map's picture shows the callouts of the maps whose places lie on it and no other: each whole inside
// the picture in both directions, apart from the anchor it points at, and none over another. Maps near each
// edge and corner, drawn at the view's scale and twice as large as the site map's picture is; maps far
// outside it; several close together.
TEST(Furniture, ASiteMapShowsWholeSeparateCalloutsOfTheMapsOnItOnly)
{
    struct Place
    {
        QPoint anchor;  // in view pixels (the picture is 400 × 300 view pixels)
        QPoint centre;  // of the map's outline: the box goes away from it
    };
    const struct
    {
        const char* what;
        int k;
        std::vector<Place> maps;
        int callouts;
    } cases[] = {
        {"maps far outside the picture, beside, above and below it",
         1,
         {{{-3000, 150}, {-3020, 170}},
          {{3400, 40}, {3420, 60}},
          {{200, -2500}, {210, -2480}},
          {{150, 2900}, {170, 2920}}},
         0},
        {"near the top edge, its box above it", 1, {{{200, 4}, {200, 40}}}, 1},
        {"near the top edge, drawn twice as large", 2, {{{120, 3}, {140, 40}}}, 1},
        {"near the bottom edge, its box below it", 1, {{{200, 296}, {200, 260}}}, 1},
        {"near the left edge", 1, {{{3, 150}, {40, 170}}}, 1},
        {"near the right edge", 1, {{{397, 150}, {360, 170}}}, 1},
        {"in the top left corner", 1, {{{2, 2}, {40, 40}}}, 1},
        {"in the bottom right corner, drawn twice as large", 2, {{{398, 298}, {360, 260}}}, 1},
        {"one on the picture, one far outside",
         1,
         {{{200, 150}, {220, 170}}, {{-4000, 150}, {-3980, 170}}},
         1},
        {"several close together",
         1,
         {{{200, 150}, {220, 170}},
          {{204, 152}, {224, 172}},
          {{198, 156}, {218, 176}},
          {{206, 148}, {226, 168}}},
         4},
        {"several close together near the top, drawn twice as large",
         2,
         {{{100, 5}, {100, 40}}, {{104, 6}, {104, 40}}, {{110, 4}, {110, 40}}},
         3},
    };
    const QString names[] = {QStringLiteral("上の池 北側ため池 堤体"), QStringLiteral("名称未設定1"),
                             QStringLiteral("第2工区"), QStringLiteral("下流護岸")};
    for (const auto& c : cases) {
        WebView view(16, false);
        const int width = 400 * c.k, height = 300 * c.k;
        view.canvas = PixelCanvas(width, height);
        LocationMapList maps;
        std::vector<QPoint> anchors;
        for (size_t i = 0; i < c.maps.size(); ++i) {
            const Place& place = c.maps[i];
            const QPoint& centre = place.centre;
            LocationMap map = view.MapOver(LocationMap::kWebStandard, centre.x() - 10, centre.y() - 10,
                                           centre.x() + 10, centre.y() + 10, names[i % 4]);
            map.calloutAnchor.SetFromWorldPixel(view.drawer.viewport.centreX + place.anchor.x() - 200 + 0.5,
                                                view.drawer.viewport.centreY + place.anchor.y() - 150 + 0.5,
                                                view.zoom);
            maps.maps.push_back(map);
            const QPoint anchor = place.anchor * c.k;
            if (QRect(0, 0, width, height).contains(anchor))
                anchors.push_back(anchor);  // the maps on the picture, in order: one callout each
        }
        std::vector<Rect2i> boxes;
        view.Paint([&](ViewGsi& d) { boxes = d.DrawMapCallouts(maps, c.k, -1, c.k); });
        ASSERT_EQ(int(boxes.size()), c.callouts) << c.what;
        ASSERT_EQ(boxes.size(), anchors.size()) << c.what;
        if (c.callouts == 0) {
            EXPECT_EQ(view.canvas.Count(QRect(0, 0, width, height), kGround), width * height) << c.what;
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Rect2i& box = boxes[i];
            EXPECT_GE(box.x0, 0) << c.what << " " << i;
            EXPECT_GE(box.y0, 0) << c.what << " " << i;
            EXPECT_LE(box.x1, width - 1) << c.what << " " << i;
            EXPECT_LE(box.y1, height - 1) << c.what << " " << i;
            for (size_t j = 0; j < i; ++j) {
                const Rect2i& other = boxes[j];
                EXPECT_TRUE(box.x1 < other.x0 || other.x1 < box.x0 || box.y1 < other.y0 || other.y1 < box.y0)
                    << c.what << ": " << i << " over " << j;
            }
            // The arrow's point shows beside the box; the box's frame is drawn whole, no later box over it.
            EXPECT_FALSE(box.Contains(anchors[i].x(), anchors[i].y())) << c.what << " " << i;
            int frame = 0, red = 0;
            for (int x = box.x0; x <= box.x1; ++x) {
                for (const int y : {box.y0, box.y1}) {
                    ++frame;
                    red += view.canvas.At(x, y) == kRed ? 1 : 0;
                }
            }
            for (int y = box.y0; y <= box.y1; ++y) {
                for (const int x : {box.x0, box.x1}) {
                    ++frame;
                    red += view.canvas.At(x, y) == kRed ? 1 : 0;
                }
            }
            EXPECT_EQ(red, frame) << c.what << " " << i;
        }
    }
}
