/*
 * Caches each point's world pixel by its index and projects again only when the zoom, longitude,
 * latitude or reference latitude differs from what that slot holds; a new slot's zoom of -1 makes
 * its first use project.
 */
#include "view/WorldPixels.h"

namespace locmap {

void WorldPixels::Begin(std::size_t count)
{
    m_entries.resize(count);
}

const Point2& WorldPixels::At(std::size_t index, const fe::geo::GeoPoint& point, int zoom)
{
    Entry& entry = m_entries[index];
    if (entry.zoom != zoom || entry.point.longitude != point.longitude ||
        entry.point.latitude != point.latitude || entry.point.refLatitude != point.refLatitude) {
        entry.point = point;
        entry.zoom = zoom;
        entry.pixel = point.ToWorldPixel(zoom);
    }
    return entry.pixel;
}

}  // namespace locmap
