/*
 * Draws a location map's photo marks and shot positions through the current map's transform, and
 * turns the target for off-screen output. Both drawing methods return quietly without a painter or
 * transform. DrawMapPhotos builds one mark item per placed photo for DrawMarkLayers.
 * DrawShotPositions carries positioned photos through the map's plane zone and inverse Helmert
 * mapping to picture pixels, then to screen dots.
 */
#include "view/ViewMap.h"

#include <QPainter>
#include <numbers>

#include "fe/geo/GeoPoint.h"
#include "fe/geo/MapHelmart.h"
#include "fe/geo/PlaneRectConverter.h"
#include "fe/img/Image.h"
#include "model/LocationMap.h"
#include "model/PhotoRecord.h"
#include "view/PlacedMarks.h"

namespace locmap {

ViewMap::ViewMap()
{
    Reset();
}

void ViewMap::Reset()
{
    DrawLoc::Reset();
    clientWidth = 0;
    clientHeight = 0;
}

void ViewMap::SetRotatedTarget(double angle, fe::img::Image* image, int kind)
{
    SetTurnedTarget(angle, image);
    // The kind is stored with the turn so that DrawMapPhotos can tell a turned kind-0 picture.
    mapKind = kind;
}

QPoint ViewMap::ScreenPoint(double x, double y) const
{
    if (transform == nullptr)
        return QPoint();
    return TurnedPoint(transform->ToScreen(x, y));
}

void ViewMap::DrawMapPhotos(const LocationMap& map, const PhotoList& photos)
{
    if (!showMarks || m_dc == nullptr || transform == nullptr || !map.IsPictureMap())
        return;
    const PlacedPhotoList& list = map.photos;
    const bool turnedKind0 = rotated && mapKind == LocationMap::kPicture;
    std::vector<MarkItem> items;
    items.reserve(list.entries.size());
    for (int k = 0; k < list.Count(); ++k) {
        const PlacedPhoto& entry = list.entries[size_t(k)];
        const PhotoRecord* photo = photos.Find(entry.photoId);
        MarkItem item = PlacedMark(list, k, photo != nullptr, style.numberKind, photos);
        item.at = ScreenPoint(entry.x, entry.y);
        // A placed photo with an unset x or y, or with a record that is not displayed, is left out
        // of both marks and leaders; one without a record still counts.
        item.inMarks = !IsUnset(entry.x) && !IsUnset(entry.y) && (!item.hasRecord || IsDisplayed(*photo));
        item.inLeaders = item.inMarks;
        item.selected = item.hasRecord ? SelectionOf(*photo) : 0;
        // Directions are in degrees and targetAngle is in radians: a target turned by π/2 adds 90
        // to a set direction, while an unset one passes through unchanged.
        item.labelDirection = entry.direction;
        // A kind-0 picture drawn turned has no north of its own: its arrows turn with the target.
        item.arrowDirection = turnedKind0 && !IsUnset(entry.direction)
                                  ? entry.direction + targetAngle * 180 / std::numbers::pi
                                  : entry.direction;
        items.push_back(item);
    }
    MarkPass pass;
    pass.arrowRotation = transform->value;
    // The labels of a turned kind-0 picture turn with its arrows, so that each stays opposite its arrow.
    pass.labelRotation = turnedKind0 ? -targetAngle : transform->value;
    DrawMarkLayers(items, pass);
}

void ViewMap::DrawShotPositions(const PhotoList& photos, const LocationMap& map)
{
    if (m_dc == nullptr || transform == nullptr || !map.HasPlaneZone())
        return;
    fe::geo::MapHelmart forward;
    fe::geo::MapHelmart inverse;
    if (!map.MakeHelmertPair(forward, inverse))
        return;
    const fe::geo::PlaneRectConverter converter(map.zone);
    std::vector<QPoint> points;
    points.reserve(photos.photos.size());
    for (const PhotoRecord& photo : photos.photos) {
        if (!photo.HasPosition())
            continue;
        // The geographic position goes to plane XY in the map's zone, then back to picture pixels,
        // then through the transform to the screen.
        const Point2 pixel = inverse.Map(converter.ToPlaneXY(photo.position));
        points.push_back(ScreenPoint(pixel.x, pixel.y));
    }
    DrawShotDots(points);
}

}  // namespace locmap
