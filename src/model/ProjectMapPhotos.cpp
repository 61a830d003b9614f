// Placing photos on a location map, taking them off and selecting the placed ones; resetting a picture
// map's area.
#include <QDir>
#include <algorithm>

#include "fe/geo/PlaneRectConverter.h"
#include "model/Project.h"

namespace {

// Whether placing a photo without a position on the map gives it one: a web map gives the view's centre, a
// picture registered in a plane zone the position of the view's centre on it.
bool GivesPositions(const LocationMap& map)
{
    // The Helmert pair is built into throwaway transforms only to test that the registration is
    // usable.
    if (map.IsWebMap())
        return true;
    fe::geo::MapHelmart forward, inverse;
    return map.kind == LocationMap::kRegisteredPicture && map.HasPlaneZone() &&
           map.MakeHelmertPair(forward, inverse);
}

}  // namespace

// Counts the valid indices whose photo has no position and is not yet on the map. It gives 0 when
// the map gives no positions, so a caller can ask before placing.
int Project::PositionsToGive(int mapIndex, const std::vector<int>& photoIndices) const
{
    if (!maps.IsValidIndex(mapIndex))
        return 0;
    const LocationMap& map = maps.maps[static_cast<size_t>(mapIndex)];
    if (!GivesPositions(map))
        return 0;
    int count = 0;
    for (const int index : photoIndices) {
        if (index < 0 || index >= static_cast<int>(photos.photos.size()))
            continue;
        const PhotoRecord& photo = photos.photos[static_cast<size_t>(index)];
        if (!photo.HasPosition() && map.photos.IndexOfPhoto(photo.id) < 0)
            ++count;
    }
    return count;
}

// Each valid index ends in exactly one of the outcome's counts: placed, already placed or left
// out. A positionless photo gets its position written into the project's own photo record before
// the placed entry is built from it.
Project::PlaceOutcome Project::PlacePhotosOnMap(int mapIndex, const std::vector<int>& photoIndices,
                                                const Point2& viewPicturePoint,
                                                const fe::geo::GeoPoint& viewMapCentre, bool givePositions)
{
    PlaceOutcome outcome;
    if (!maps.IsValidIndex(mapIndex)) {
        return outcome;
    }
    LocationMap& map = maps.maps[static_cast<size_t>(mapIndex)];
    if (!LocationMap::IsKnownKind(map.kind)) {
        return outcome;
    }
    const QString photoFolder = PhotoFolder();
    // For example, on a web map with givePositions false, photos without a position are left out.
    // On a plain picture map GivesPositions is false, so such photos are placed without a
    // position.
    const bool leaveOutPositionless = !givePositions && GivesPositions(map);
    for (const int index : photoIndices) {
        if (index < 0 || index >= static_cast<int>(photos.photos.size())) {
            continue;
        }
        PhotoRecord& photo = photos.photos[static_cast<size_t>(index)];
        if (map.photos.IndexOfPhoto(photo.id) >= 0) {
            ++outcome.alreadyPlaced;
            continue;
        }
        if (!photo.HasPosition() && leaveOutPositionless) {
            ++outcome.leftOut;
            continue;
        }
        if (!photo.HasPosition()) {
            if (map.kind == LocationMap::kRegisteredPicture) {
                // Only a usable registration gives a position; without one the photo keeps none.
                if (map.HasPlaneZone() && map.MakeHelmertPair(map.transform.forward, map.transform.inverse)) {
                    const fe::geo::PlaneRectConverter converter(map.zone);
                    converter.ToGeoPoint(photo.position, map.transform.forward.Map(viewPicturePoint));
                }
            } else if (map.IsWebMap()) {
                photo.position = viewMapCentre;
            }
        }
        PlacedPhoto entry;
        map.InitPlacedPhoto(entry, photo, QDir(photoFolder).filePath(photo.FileName()));
        // Only plain picture maps take the view's picture point directly; other kinds keep the
        // place InitPlacedPhoto gave the entry.
        if (map.kind == LocationMap::kPicture) {
            entry.x = viewPicturePoint.x;
            entry.y = viewPicturePoint.y;
        }
        // A refused Add is counted as already placed.
        if (map.photos.Add(entry)) {
            ++outcome.placed;
        } else {
            ++outcome.alreadyPlaced;
        }
    }
    return outcome;
}

// The indices are taken by value, so the caller's list is not reordered by the sort. Removed ids
// come back in descending order of photo index. A repeated index is listed once, because its
// second lookup finds no entry.
std::vector<std::int32_t> Project::RemovePhotosFromMap(int mapIndex, std::vector<int> photoIndices)
{
    std::vector<std::int32_t> removed;
    if (!maps.IsValidIndex(mapIndex)) {
        return removed;
    }
    PlacedPhotoList& placed = maps.maps[static_cast<size_t>(mapIndex)].photos;
    std::sort(photoIndices.begin(), photoIndices.end());
    for (auto it = photoIndices.rbegin(); it != photoIndices.rend(); ++it) {
        if (*it < 0 || *it >= static_cast<int>(photos.photos.size())) {
            continue;
        }
        const std::int32_t id = photos.photos[static_cast<size_t>(*it)].id;
        const int at = placed.IndexOfPhoto(id);
        if (at >= 0) {
            placed.entries.erase(placed.entries.begin() + at);
            removed.push_back(id);
        }
    }
    return removed;
}

// Returns photo indices in the order of the placed entries, skipping entries whose photo id is no
// longer in the list. The photo selection is then replaced by exactly these indices.
std::vector<int> Project::SelectPlacedPhotos(int mapIndex)
{
    std::vector<int> selected;
    if (!maps.IsValidIndex(mapIndex)) {
        return selected;
    }
    for (const PlacedPhoto& entry : maps.maps[static_cast<size_t>(mapIndex)].photos.entries) {
        const int index = photos.IndexOfId(entry.photoId);
        if (index >= 0) {
            selected.push_back(index);
        }
    }
    photos.SelectOnly(selected);
    return selected;
}

// Only picture maps are reset; the frame is widened to the whole picture from the origin. A
// registered picture also has its plane outline recomputed to match the new frame.
bool Project::ResetMapArea(int mapIndex)
{
    if (!maps.IsValidIndex(mapIndex)) {
        return false;
    }
    LocationMap& map = maps.maps[static_cast<size_t>(mapIndex)];
    if (!map.IsPictureMap()) {
        return false;
    }
    map.frame.rectA = Rect2(0, 0, map.pictureWidth, map.pictureHeight);
    if (map.kind == LocationMap::kRegisteredPicture) {
        map.UpdatePlaneOutline();
    }
    return true;
}
