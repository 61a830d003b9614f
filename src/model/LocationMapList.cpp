/*
 * Keeps a project's location maps. New maps come from MakeNewMap, which uses the id and number
 * counters, and Append, which advances them. Deleting a picture map also removes its files from
 * the map folder. Removing a photo strips it from every map. At most one map holds the current
 * flag.
 */
#include "model/LocationMapList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

#include "fe/HeldRemoval.h"

void LocationMapList::Clear()
{
    nextId = 1;
    nextNumber = 1;
    maps.clear();
}

void LocationMapList::Append(const LocationMap& map)
{
    maps.push_back(map);
    ++nextId;
    // The number is capped at the int32 maximum so the increment cannot overflow. nextId has no
    // cap here, so callers such as AddWebMap check HasFreeId before appending.
    if (nextNumber < std::numeric_limits<std::int32_t>::max()) {
        ++nextNumber;
    }
}

bool LocationMapList::AddWebMap(std::int32_t kind, const Rect2& box, std::int32_t zoom, bool siteMap)
{
    if (!HasFreeId()) {
        return false;
    }
    LocationMap map = MakeNewMap();
    if (!map.SetWebMap(kind, box, zoom)) {
        return false;
    }
    // With a number of zero or below the map keeps the name MakeNewMap gave it.
    if (nextNumber > 0) {
        map.name = (siteMap ? QStringLiteral("現場位置図") : QStringLiteral("名称未設定")) +
                   QString::number(nextNumber);
    }
    map.SetCalloutAnchorFromOutline();
    Append(map);
    return true;
}

void LocationMapList::DeleteMap(int index, const QString& mapFolder)
{
    if (!IsValidIndex(index)) {
        return;
    }
    // Kind and file name are read before the erase, because erasing invalidates the `map`
    // reference.
    const LocationMap& map = maps[static_cast<size_t>(index)];
    const bool pictureMap = map.IsPictureMap();
    const QString pictureName = map.ImageFileName();
    maps.erase(maps.begin() + index);
    if (!pictureMap) {
        return;
    }
    // Both removals ignore their results, so a missing file does not stop the other removal. The
    // second name replaces the last suffix: "plan.png" gives "planCAD.mhc".
    const QDir folder(mapFolder);
    (void)fe::RemoveFileNow(folder.filePath(pictureName));
    (void)fe::RemoveFileNow(
        folder.filePath(QFileInfo(pictureName).completeBaseName() + QStringLiteral("CAD.mhc")));
}

void LocationMapList::RemovePhotoFromMaps(std::int32_t photoId)
{
    for (LocationMap& map : maps) {
        map.photos.Remove(photoId);
        map.reservoir.RemovePhotoRefsOf(photoId);
    }
}

int LocationMapList::CurrentIndex() const
{
    for (int k = 0; k < Count(); ++k)
        if (maps[size_t(k)].IsCurrent())
            return k;
    return -1;
}

bool LocationMapList::MakeCurrent(int index)
{
    bool moved = false;
    for (int k = 0; k < Count(); ++k) {
        LocationMap& map = maps[size_t(k)];
        const std::uint32_t flags =
            k == index ? (map.flags | LocationMap::kFlagCurrent) : (map.flags & ~LocationMap::kFlagCurrent);
        // An index outside the list clears every flag, and this reports true only if some map was
        // flagged before.
        moved = moved || flags != map.flags;
        map.flags = flags;
    }
    return moved;
}
