/*
 * Sorts the photo list by latitude or longitude and maps the sort menu commands onto the four
 * orders. SortPhotos compares photos by the key that SortKey gives for the order and flips the
 * comparison for the descending orders. Both functions must therefore agree on which orders count
 * as descending, or photos without a position would no longer come last.
 */
#include "app/frame/PhotoOrdering.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/defs/CommandIds.h"
#include "model/PhotoRecord.h"

namespace app {
namespace {

// Beyond every longitude and latitude: the key of a photo without a full position, negated in the
// descending orders, so that it sorts last.
constexpr double kNoPositionKey = 1000.0;

// A photo missing either coordinate gets -1000 when descending and +1000 when ascending, beyond
// any real coordinate. In north-first order, a photo at latitude 35.6 comes before one without a
// position, because 35.6 > -1000.
double SortKey(const PhotoRecord& photo, PhotoSortOrder order)
{
    const bool descending =
        order == PhotoSortOrder::LatitudeDescending || order == PhotoSortOrder::LongitudeDescending;
    if (!photo.position.HasPosition())
        return descending ? -kNoPositionKey : kNoPositionKey;
    const bool latitude =
        order == PhotoSortOrder::LatitudeDescending || order == PhotoSortOrder::LatitudeAscending;
    return latitude ? photo.position.latitude : photo.position.longitude;
}

}  // namespace

void SortPhotos(std::vector<PhotoRecord>& photos, PhotoSortOrder order)
{
    const bool descending =
        order == PhotoSortOrder::LatitudeDescending || order == PhotoSortOrder::LongitudeDescending;
    std::stable_sort(photos.begin(), photos.end(), [order, descending](const PhotoRecord& a, const PhotoRecord& b) {
        const double ka = SortKey(a, order);
        const double kb = SortKey(b, order);
        // The comparison is strict, as stable_sort needs. Equal keys, such as two photos without a
        // position, keep their input order.
        return descending ? ka > kb : ka < kb;
    });
}

PhotoSortOrder SortOrderOfCommand(int command)
{
    switch (command) {
        case kCmdSortNorthToSouth:
            return PhotoSortOrder::LatitudeDescending;
        case kCmdSortSouthToNorth:
            return PhotoSortOrder::LatitudeAscending;
        case kCmdSortWestToEast:
            return PhotoSortOrder::LongitudeAscending;
        // The east-first command takes this branch, as does any number not listed above.
        default:
            return PhotoSortOrder::LongitudeDescending;
    }
}

}  // namespace app
