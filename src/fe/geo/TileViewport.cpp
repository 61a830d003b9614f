/*
 * Records the geometry of the last tile drawing and converts tile indices and geographic points to
 * screen pixels. Set must run first, because it caches the centre's world pixel and the half sizes
 * that every other method reads.
 */
#include "fe/geo/TileViewport.h"

#include <algorithm>
#include <limits>

namespace fe::geo {

void TileViewport::Set(int z, const GeoPoint& c, int w, int h)
{
    zoom = z;
    centre = c;
    width = w;
    height = h;
    const Point2 pixel = centre.ToWorldPixel(zoom);
    centreX = pixel.x;
    centreY = pixel.y;
    // Integer halves: a width of 801 gives 400.
    halfWidth = width / 2;
    halfHeight = height / 2;
}

QPoint TileViewport::TileOrigin(const TileIndex& tile) const
{
    // The sum is computed in 64 bits so that the index times the tile size cannot overflow. With
    // halfWidth 400 and centreX 1000.7, the origin is x times the tile size minus 600.
    const std::int64_t x = std::int64_t{tile.x} * kTileSize + halfWidth - TruncToInt(centreX);
    const std::int64_t y = std::int64_t{tile.y} * kTileSize + halfHeight - TruncToInt(centreY);
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

QPoint TileViewport::ToScreen(const GeoPoint& point, int k, double scale) const
{
    return WorldPixelToScreen(point.ToWorldPixel(zoom), k, scale);
}

QPoint TileViewport::WorldPixelToScreen(const Point2& pixel, int k, double scale) const
{
    // Summed in 64 bits and clamped: a point far away (or without a position) lands far outside
    // the view rather than overflowing.
    const auto place = [](std::int64_t base, double offset) {
        const std::int64_t sum = base + TruncToInt(offset);
        return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
    };
    // With halfWidth 400, k 2, scale 2 and an offset of 10.6 world pixels, the result is 800 plus
    // 21, which is 821.
    return QPoint(place(std::int64_t{k} * halfWidth, (pixel.x - centreX) * scale),
                  place(std::int64_t{k} * halfHeight, (pixel.y - centreY) * scale));
}

}  // namespace fe::geo
