/*
 * Builds the default item names and maps map kinds to transform kinds and model points to screen
 * points.
 */
#include "model/MapRecords.h"

#include "fe/geo/GeoPoint.h"
#include "model/LocationMap.h"

MapItemTexts MapItemTexts::DefaultNames()
{
    MapItemTexts names;
    names.texts = {QStringLiteral("種類"), QStringLiteral("路線名"), QStringLiteral("発生場所"),
                   QStringLiteral("被害の概要")};
    return names;
}

void LocationMapTransform::Reset(std::int32_t newKind)
{
    kind = newKind;
    value = 0.0;
    mapping.Reset();
    forward = fe::geo::MapHelmart();
    inverse = fe::geo::MapHelmart();
}

std::int32_t LocationMapTransform::KindOfMap(std::int32_t mapKind)
{
    // An unregistered picture has no transform, a registered picture uses the plane one, and every
    // other map kind uses the web one.
    if (mapKind == LocationMap::kPicture) {
        return kNone;
    }
    return mapKind == LocationMap::kRegisteredPicture ? kPlane : kWeb;
}

QPoint LocationMapTransform::ToScreen(double x, double y) const
{
    const Point2 screen = mapping.Map({x, y});
    // Each coordinate is truncated, not rounded, to a whole pixel.
    return QPoint(fe::geo::TruncToInt(screen.x), fe::geo::TruncToInt(screen.y));
}
