#pragma once

#include <vector>

struct PhotoRecord;

namespace app {

// The four orders of the photo list by position.
enum class PhotoSortOrder
{
    LatitudeDescending,   // north first
    LatitudeAscending,    // south first
    LongitudeAscending,   // west first
    LongitudeDescending,  // east first
};

// The order a 撮影写真ソート command asks for (kCmdSortEastToWest … kCmdSortNorthToSouth); any other
// number gives LongitudeDescending (east first).
PhotoSortOrder SortOrderOfCommand(int command);

// Reorders the photos by the key of the order. A photo without a full position (latitude or longitude
// unset) sorts as -1000 in the descending orders and +1000 in the ascending ones, so it comes last.
// Photos with equal keys keep their order.
void SortPhotos(std::vector<PhotoRecord>& photos, PhotoSortOrder order);

}  // namespace app
