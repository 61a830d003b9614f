#pragma once

#include <cstddef>
#include <vector>

#include "fe/Point2.h"
#include "fe/geo/GeoPoint.h"

namespace locmap {

// The world pixels of a list of points at one zoom, kept from pass to pass. Projecting a latitude costs
// several transcendental functions; a view drawn again, or moved without a change of zoom, projects only
// the points that changed since its last pass.
class WorldPixels
{
public:
    // Starts a pass over a list of `count` points; what was kept beyond them is dropped.
    void Begin(std::size_t count);
    // The world pixel at `zoom` of the list's point at `index` (below the count given to Begin).
    const Point2& At(std::size_t index, const fe::geo::GeoPoint& point, int zoom);

private:
    struct Entry
    {
        fe::geo::GeoPoint point;
        int zoom = -1;  // none kept yet
        Point2 pixel;
    };
    std::vector<Entry> m_entries;
};

}  // namespace locmap
