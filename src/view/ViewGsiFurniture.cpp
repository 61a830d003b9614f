// Output frame, site-map box, north arrow and scale bar over web tiles.
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "fe/SegmentGeometry.h"
#include "fe/gdi/Shapes.h"
#include "fe/gdi/TextAt.h"
#include "fe/geo/PlaneRectConverter.h"
#include "model/LocationMap.h"
#include "view/FrameEditing.h"
#include "view/ScaleBar.h"
#include "view/ViewGsi.h"

namespace locmap {
namespace {

bool InSpan(double value, double a, double b)
{
    // The test is inclusive and independent of the order of the ends: InSpan(5, 10, 0) is true.
    return value >= std::min(a, b) && value <= std::max(a, b);
}

// One of the box's corner x values lies in the view's x span, or one of its y values in the y span. A frame
// enclosing the whole view fails this test; that is how the frame has always been culled.
bool BoxShown(const QPoint& a, const QPoint& b, const Rect2& view)
{
    return InSpan(a.x(), view.x0, view.x1) || InSpan(b.x(), view.x0, view.x1) ||
           InSpan(a.y(), view.y0, view.y1) || InSpan(b.y(), view.y0, view.y1);
}

// The plane distance in the zone between two longitudes along one latitude, in metres.
double PlaneDistance(int zone, double west, double east, double latitude)
{
    fe::geo::PlaneRectConverter converter;
    // An unknown zone gives 0 metres.
    if (!converter.SetZone(zone))
        return 0.0;
    const Point2 a = converter.ToPlaneXY(fe::geo::GeoPoint(west, latitude));
    const Point2 b = converter.ToPlaneXY(fe::geo::GeoPoint(east, latitude));
    // Straight-line distance between the two projected points in the zone's plane.
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Screen points of a frame or a box are kept within an eighth of the int range: the drawing adds them up
// (midpoints) and offsets them (handles, name bands), which must not overflow for a point as far away as
// the screen allows (a box without a position lies at the clamped edge). A point that far lies off the view
// either way.
constexpr int kFarAway = 1 << 28;

int KeptNear(int value)
{
    return std::clamp(value, -kFarAway, kFarAway);
}

QPoint KeptNear(const QPoint& point)
{
    return QPoint(KeptNear(point.x()), KeptNear(point.y()));
}

int QuarterWidth(double west, double east, int zoom)
{
    // Latitude 0 is used only for convenience; in Web Mercator the x of a world pixel depends on
    // longitude alone.
    const double w = fe::geo::GeoPoint(west, 0).ToWorldPixel(zoom).x;
    const double e = fe::geo::GeoPoint(east, 0).ToWorldPixel(zoom).x;
    // A span of 1000.8 pixels gives 250.
    return fe::geo::TruncToInt(std::abs(e - w) / 4);
}

}  // namespace

void ViewGsi::DrawOutputFrame(const LocationMap& map, const Rect2& view, int zoom)
{
    if (m_dc == nullptr)
        return;
    const QPoint southEast = ScreenPoint(fe::geo::GeoPoint(map.box.x1, map.box.y0));
    const QPoint northWest = ScreenPoint(fe::geo::GeoPoint(map.box.x0, map.box.y1));
    // The test uses the two box corners before the frame is turned.
    if (!BoxShown(southEast, northWest, view))
        return;
    OutputFrame shown;
    // The unturned rectangle comes from the box's screen corners; the frame's angle then turns it.
    frame::Set(shown, southEast.x(), northWest.x(), southEast.y(), northWest.y());
    shown.angle = map.frame.angle;
    const auto turned = shown.Corners();
    QPoint corners[4];
    Point2 centre;
    for (size_t k = 0; k < 4; ++k) {
        corners[k] = KeptNear(QPoint(fe::geo::TruncToInt(turned[k].x), fe::geo::TruncToInt(turned[k].y)));
        // The centre is averaged in doubles from the kept-near corners, so the sum cannot
        // overflow.
        centre = centre + Point2(corners[k].x(), corners[k].y());
    }
    centre = centre.Scale(0.25);
    // The top middle lies halfway between corners 0 and 3; the handle is placed from the centre
    // through it at distance argument 32.
    const QPoint topMiddle((corners[0].x() + corners[3].x()) / 2, (corners[0].y() + corners[3].y()) / 2);
    const Point2 handle = PointBeyond(centre, Point2(topMiddle.x(), topMiddle.y()), 32);
    // The name is shown only from zoom 14 on.
    DrawFrameShape(corners, map.name, zoom >= 14, topMiddle,
                   KeptNear(QPoint(fe::geo::TruncToInt(handle.x), fe::geo::TruncToInt(handle.y))));
}

void ViewGsi::DrawSiteMapBox(const LocationMap& siteMap, const Rect2& view, int zoom)
{
    if (m_dc == nullptr)
        return;
    QPoint a = ScreenPoint(fe::geo::GeoPoint(siteMap.box.x1, siteMap.box.y0));
    QPoint b = ScreenPoint(fe::geo::GeoPoint(siteMap.box.x0, siteMap.box.y1));
    if (!BoxShown(a, b, view))
        return;
    a = KeptNear(a);
    // Points are kept near only after the visibility test, so culling sees the true positions.
    b = KeptNear(b);
    const int left = std::min(a.x(), b.x());
    const int right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    SelectNullBrush();
    UseOverlayPen(15);
    // The same rectangle is stroked twice, first with overlay pen 15 and then with pen 11 over it.
    fe::gdi::DrawRectangle(*m_dc, left, top, right + 1, bottom + 1);
    UseOverlayPen(11);
    fe::gdi::DrawRectangle(*m_dc, left, top, right + 1, bottom + 1);
    if (zoom >= 14 && !siteMap.name.isEmpty()) {
        UseOverlayFont(1);
        QSize size;
        if (!MeasureText(siteMap.name, size))
            return;  // not even the handles
        const int w = size.width() + 6;
        const int h = size.height() + 4;
        SelectNullPen();
        UseOverlayBrush(12);
        // The name tab is 6 pixels wider and 4 taller than the text. It sits above the top edge,
        // flush with the right edge, and the text is right-aligned 3 pixels in.
        fe::gdi::DrawPolygon(*m_dc, QPolygon({QPoint(right, top), QPoint(right - w, top),
                                              QPoint(right - w, top - h), QPoint(right, top - h)}));
        SetTextColor(palette.light);
        SetTransparentBackground();
        WriteText(right - 3, top - size.height() - 2, siteMap.name, fe::gdi::TA_RIGHT | fe::gdi::TA_TOP);
    }
    UseOverlayPen(12);
    UseOverlayBrush(0);
    // Eight handles, each 13 pixels square, sit on the corners and edge midpoints; the middle (1,
    // 1) is skipped.
    const int xs[3] = {left, (left + right) / 2, right};
    const int ys[3] = {top, (top + bottom) / 2, bottom};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (i == 1 && j == 1)
                continue;
            fe::gdi::DrawRectangle(*m_dc, xs[i] - 6, ys[j] - 6, xs[i] + 7, ys[j] + 7);
        }
    }
    SelectNullPen();
    SelectNullBrush();
}

void ViewGsi::DrawScreenNorthArrow(const LocationMap& map)
{
    if (m_dc == nullptr || !map.overlay.showNorthArrow)
        return;
    DrawNorthArrowAt(1.0, map.overlay.northArrowAngle, ScreenNorthArrowCentre(map));
}

QPoint ViewGsi::ScreenNorthArrowCentre(const LocationMap& map) const
{
    // The stored offsets are measured from the viewport's right edge less 30, and from 2 pixels
    // below its top.
    QPoint centre(int(viewport.width - 30 - map.overlay.northArrowX), int(map.overlay.northArrowY + 2));
    constexpr int kGap = 4;
    const QRect box = NorthSymbolBox(style.northRadius, centre);
    if (zoomGauge.isValid() && box.adjusted(-kGap, 0, kGap, 0).intersects(zoomGauge))
        centre.setX(centre.x() - (box.right() + kGap + 1 - zoomGauge.left()));
    return centre;
}

void ViewGsi::DrawScreenScaleBar(const LocationMap& map, int zoom, double west, double east)
{
    if (m_dc == nullptr || !map.overlay.showScaleBar || !map.HasPlaneZone())
        return;
    // The metres are measured along the map's southern latitude between the view's edge
    // longitudes.
    const double metres = PlaneDistance(map.zone, west, east, map.box.y0);
    const ScaleBarChoice bar = ChooseScaleBar(QuarterWidth(west, east, zoom), metres);
    if (!bar.IsValid())
        return;
    const int width = std::max(0, viewport.width);
    const int height = std::max(0, viewport.height);
    UseScaleBarFont(std::max(4, int(scaleTextSize * 0.5)));
    // Only three quarters of the stored X offset and half of the Y offset are used, both measured
    // from the bottom right. The font is half the scale text size, and at least 4.
    DrawScaleBarAt(bar.row, int(width - map.overlay.scaleBarX * 0.75),
                   int(height - map.overlay.scaleBarY * 0.5), bar.pixels, int(scaleTextSize * 0.5));
}

void ViewGsi::DrawNorthArrow(double scale, LocationMap& map)
{
    if (m_dc == nullptr || !map.overlay.showNorthArrow)
        return;
    const QPoint a = viewport.ToScreen(fe::geo::GeoPoint(map.box.x0, map.box.y1), 2, scale);
    const QPoint b = viewport.ToScreen(fe::geo::GeoPoint(map.box.x1, map.box.y0), 2, scale);
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    const double height = std::abs(b.y() - a.y());
    // With a box 1000 wide and divisor 10, r is 50. A box height of 100 makes the diameter of 100
    // exceed 80, so r becomes 30.
    double r = (right - left) / style.northRadiusDivisor / 2;
    if (2 * r > 0.8 * height)
        r = 0.3 * height;
    const QPoint centre(int(right + left - style.northMarginFactor * r), int(style.northMarginFactor * r));
    // A turned picture turns its north with it.
    const double angle = map.overlay.northArrowAngle + (rotated ? targetAngle : 0.0);
    DrawNorthSymbol(r, angle, centre);
}

void ViewGsi::DrawScaleBar(double scale, const LocationMap& map, int drawingZoom)
{
    if (m_dc == nullptr || !map.overlay.showScaleBar || !map.HasPlaneZone())
        return;
    const double metres = PlaneDistance(map.zone, map.box.x0, map.box.x1, map.box.y0);
    // The bar is chosen at the map's tile zoom, against a quarter of the box's pixel width there.
    const ScaleBarChoice bar = ChooseScaleBar(QuarterWidth(map.box.x0, map.box.x1, map.tileZoom), metres);
    if (!bar.IsValid())
        return;
    // Rescales the bar to the drawing zoom and render scale. For example, 120 pixels at tile zoom
    // 16, drawn at 17 with scale 1.5, gives 360.
    const int pixels = fe::geo::TruncToInt(bar.pixels * std::pow(2.0, drawingZoom - map.tileZoom) * scale);
    const QPoint a = viewport.ToScreen(fe::geo::GeoPoint(map.box.x0, map.box.y1), 2, scale);
    const QPoint b = viewport.ToScreen(fe::geo::GeoPoint(map.box.x1, map.box.y0), 2, scale);
    const double left = std::min(a.x(), b.x());
    const double right = std::max(a.x(), b.x());
    const double top = std::min(a.y(), b.y());
    const double bottom = std::max(a.y(), b.y());
    double q = (right - left) / style.scaleTextDivisor / 2;
    // The text size is halved when twice it reaches 80 % of the box height, then kept at least 4.
    // The bar sits 3q from the right and 2q from the bottom.
    if (2 * q >= 0.8 * (bottom - top))
        q /= 2;
    q = std::max(q, 4.0);
    UseScaleBarFont(int(q));
    DrawScaleBarAt(bar.row, int(right - 3 * q), int(bottom - 2 * q), pixels, int(q));
}

}  // namespace locmap
