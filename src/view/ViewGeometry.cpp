/*
 * Converts between client pixels and longitude/latitude on web tiles, and picks zooms and centres
 * for the view. Each conversion goes through world pixels at the current zoom, measured from the
 * centre's world pixel. The free functions keep the pointer's point fixed while zooming, fit a box
 * to the view, and fit a picture map's transform to a view. The remaining helpers title the
 * overview and step the zoom by key.
 */
#include "view/ViewGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fe/geo/PhotoFit.h"
#include "model/LocationMap.h"

namespace locmap {

fe::geo::GeoPoint WebViewGeometry::PixelToLatLong(double x, double y) const
{
    const Point2 world = centre.ToWorldPixel(zoom);
    fe::geo::GeoPoint point;
    // The client offset from the client centre is added to the centre's world pixel. For an 800 ×
    // 600 client, pixel (400, 300) gives back the centre itself.
    point.SetFromWorldPixel(x - client.width() / 2.0 + world.x, y - client.height() / 2.0 + world.y, zoom);
    return point;
}

Point2 WebViewGeometry::LatLongToPixel(const fe::geo::GeoPoint& point) const
{
    const Point2 world = centre.ToWorldPixel(zoom);
    const Point2 pixel = point.ToWorldPixel(zoom);
    return Point2(pixel.x - world.x + client.width() / 2.0, pixel.y - world.y + client.height() / 2.0);
}

bool WebViewGeometry::OverviewExtent(Rect2& box) const
{
    // These are the coordinates of the inner right and bottom edges, not inner sizes; the inner
    // area runs from 25 to these.
    const int right = std::abs(client.width()) - 25;
    const int bottom = std::abs(client.height()) - 25;
    if (right < 10 || bottom < 10)
        return false;
    const fe::geo::GeoPoint northWest = PixelToLatLong(25, 25);
    const fe::geo::GeoPoint southEast = PixelToLatLong(right, bottom);
    // The top-left pixel gives west and north, the bottom-right gives east and south, because
    // screen y grows southward.
    box = Rect2(northWest.longitude, southEast.latitude, southEast.longitude, northWest.latitude);
    return true;
}

bool WebViewGeometry::VisiblePixelBox(double aspect, Rect2& pixels) const
{
    const double right = std::abs(client.width()) - 25;
    const double bottom = std::abs(client.height()) - 25;
    if (right < 10 || bottom < 10)
        return false;
    // w and h are the inner width and height, and q is their ratio.
    const double w = std::abs(right - 25);
    const double h = std::abs(bottom - 25);
    const double q = h == 0 ? 0.0 : w / h;
    // The whole inner area is the default, kept when the aspect is near zero.
    pixels = Rect2(25, bottom, right, 25);  // {left, right, bottom, top}
    if (std::abs(aspect) > 0.001) {
        // A wider aspect keeps the full width and shrinks the height about the middle. With client
        // 425 × 325: right 400, bottom 300, w 375, h 275, q ≈ 1.36. Aspect 2 gives middle 162.5
        // and half 93.75, so y runs 68.75 … 256.25, which is 375 × 187.5.
        if (aspect > q) {
            const double middle = (bottom + 25) / 2.0, half = w / aspect / 2.0;
            pixels.y0 = middle + half;
            pixels.y1 = middle - half;
        } else {
            // A narrower aspect keeps the full height and shrinks the width about the middle.
            const double middle = (right + 25) / 2.0, half = h * aspect / 2.0;
            pixels.x0 = middle - half;
            pixels.x1 = middle + half;
        }
    }
    return true;
}

bool WebViewGeometry::VisibleLatLongBox(double aspect, Rect2& box) const
{
    Rect2 pixels;
    if (!VisiblePixelBox(aspect, pixels))
        return false;
    // y1 is the top and y0 the bottom in the pixel box, so these are its north-west and south-east
    // corners.
    const fe::geo::GeoPoint northWest = PixelToLatLong(pixels.x0, pixels.y1);
    const fe::geo::GeoPoint southEast = PixelToLatLong(pixels.x1, pixels.y0);
    box = Rect2(northWest.longitude, southEast.latitude, southEast.longitude, northWest.latitude);
    return true;
}

fe::geo::GeoPoint CentreKeepingPointer(const fe::geo::GeoPoint& centre, int zoom, int newZoom, QSize client,
                                       QPoint pointer)
{
    const int halfWidth = client.width() / 2, halfHeight = client.height() / 2;
    const Point2 world = centre.ToWorldPixel(zoom);
    fe::geo::GeoPoint under = centre;
    // Finds the point under the pointer at the old zoom, using whole world pixels and integer half
    // sizes.
    under.SetFromWorldPixel(std::trunc(world.x) + pointer.x() - halfWidth,
                            pointer.y() + std::trunc(world.y) - halfHeight, zoom);
    // Where that point lands at the new zoom around the same centre, in whole client pixels.
    const Point2 newWorld = centre.ToWorldPixel(newZoom);
    const Point2 underWorld = under.ToWorldPixel(newZoom);
    // qx, qy are where that point would sit on screen after zooming if the centre did not move.
    const double qx = halfWidth + std::trunc(underWorld.x - newWorld.x);
    const double qy = halfHeight + std::trunc(underWorld.y - newWorld.y);
    fe::geo::GeoPoint moved = centre;
    // Shifts the centre by the difference between that place and the pointer, so the point lands
    // back under the pointer.
    moved.SetFromWorldPixel(qx - pointer.x() + newWorld.x, qy - pointer.y() + newWorld.y, newZoom);
    return moved;
}

int ZoomToShowBox(const Rect2& box, QSize client, fe::geo::GeoPoint& centre)
{
    int zoom = 1;
    if (fe::geo::FitZoomToBox(box, centre, zoom, client.width(), client.height()))
        return zoom;
    // When no zoom fits, only the longitude and latitude of the centre are replaced, by the box's
    // Mercator centre.
    const fe::geo::GeoPoint mid = fe::geo::MercatorCentre(box);
    centre.longitude = mid.longitude;
    centre.latitude = mid.latitude;
    return 1;
}

bool FitTransformToView(const LocationMap& map, LocationMapTransform& transform, int width, int height,
                        int edgeRoom)
{
    const Rect2& a = map.frame.rectA;
    // A frame with zero width or height, a web map, or an empty view leaves the transform
    // untouched.
    if (!map.IsPictureMap() || a.x0 == a.x1 || a.y0 == a.y1 || width <= 0 || height <= 0)
        return false;
    transform.Reset(map.kind == LocationMap::kPicture ? LocationMapTransform::kNone : LocationMapTransform::kPlane);
    if (map.kind == LocationMap::kRegisteredPicture) {
        (void)map.MakeHelmertPair(transform.forward, transform.inverse);
        transform.value = map.NorthAngle();
    }
    // The frame as it is drawn, turned by its angle.
    const std::array<Point2, 4> corners = map.frame.Corners();
    const Rect2 drawn = BoundingBoxOfPoints(std::vector<Point2>(corners.begin(), corners.end()));
    const double cx = (drawn.x0 + drawn.x1) / 2, cy = (drawn.y0 + drawn.y1) / 2;
    // Half sizes grown by 5 %; a drawn width of 200 gives hx = 105.
    const double hx = std::abs(drawn.x1 - drawn.x0) * 1.05 / 2, hy = std::abs(drawn.y1 - drawn.y0) * 1.05 / 2;
    // The room kept free along every edge of the view, at most a quarter of its shorter side.
    const double room = std::clamp(edgeRoom, 0, std::min(width, height) / 4);
    transform.mapping.FitRect(Rect2(cx - hx, cy - hy, cx + hx, cy + hy),
                              Rect2(room, room, width - room, height - room));
    return true;
}

QString OverviewTitle(const QString& siteTitle, int baseMapKind)
{
    // The first two UTF-16 units of the title; a one-character title falls through to the base-map
    // kind.
    if (siteTitle.size() >= 2)
        return QStringLiteral("地図 : ") + siteTitle.left(2);
    switch (baseMapKind) {
        case 2:
            return QStringLiteral("地図 : 標準");
        case 3:
            return QStringLiteral("地図 : 淡色");
        case 4:
            return QStringLiteral("地図 : 写真");
        default:
            return QString();
    }
}

bool StepZoomByKey(int& zoom, int step)
{
    if (step > 0) {
        // From 19 the step reaches 20 and returns true; at 20 or above, the zoom is set to 20 with
        // no redraw asked.
        if (zoom > 19) {
            zoom = 20;
            return false;
        }
        ++zoom;
        return true;
    }
    // A step of 0, or a step down at 0 or below, changes nothing.
    if (step < 0 && zoom > 0) {
        --zoom;
        return true;
    }
    return false;
}

}  // namespace locmap
