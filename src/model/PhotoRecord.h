#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "fe/geo/GeoPoint.h"
#include "model/RecordIds.h"

struct ProjectFolders;

// One imported photograph. Its stored copy is <photo folder>p%06d.jpg with the id.
struct PhotoRecord
{
    static constexpr std::uint32_t kFlagImported = 1;
    static constexpr std::uint32_t kFlagSelected = 2;  // one of the photos selected; never stored

    std::int32_t id = 0;
    QString sourceName;  // file name and extension of the source at import
    fe::geo::GeoPoint position{kUnset, kUnset};
    double direction = kUnset;  // degrees clockwise from north
    QString date;               // "yyyy/mm/dd"
    QString time;               // "hh:mm:ss"
    std::uint32_t flags = kFlagImported;
    std::int32_t rotation = 0;  // 0, 90, 180 or 270, counter-clockwise

    PhotoRecord() = default;
    explicit PhotoRecord(std::int32_t photoId) : id(photoId) {}

    // Position and direction unset, date, time empty, rotation 0; id, source name and flags stay.
    void ClearShotInfo();
    bool HasPosition() const { return position.HasPosition(); }
    // The stored file name "p%06d.jpg" of the id.
    QString FileName() const;
    // YYYYMMDDhhmmss of the date and time texts: a date that does not parse counts as 0, a time that does
    // not parse as 999999, so photos without a time sort after the others of their day.
    std::uint64_t ShotTimeKey() const;

    // Fills position, direction, date ("yyyy/mm/dd"), time ("hh:mm:ss") and rotation from the file's
    // EXIF data; fields the file does not hold keep their values, except that a file without a
    // date-time empties both texts. Returns true.
    bool ReadExif(const QString& path);
    // Writes the thumbnail of a picture of originalSize fitted into the box (ThumbnailSize), turned by
    // the rotation, as JPEG. `picture` may already be reduced (DecodeForThumbnails). True when written.
    bool MakeThumbnail(const QString& path, const QImage& picture, QSize originalSize, int boxWidth,
                       int boxHeight) const;
};

// The photo file name "p%06d.jpg" of a photo id.
QString PhotoFileName(std::int32_t photoId);

// Where each photo id sits in a photo vector. The vector is changed freely by its owners (appended,
// sorted, erased, read), so a remembered place is checked before it is trusted, and an id that is not
// where it was makes the index be built again from the vector. An id the index does not hold is answered
// from it while the index is whole: built from the vector as it is, of the same size and storage, and not
// told since that the vector's ids changed (Forget). So a run of ids no photo has (a damaged map, a
// selection of removed photos) costs one build, not one build each. Copies start empty and any two
// compare equal.
//
// Find is a const call that may rebuild the remembered places, so the places are guarded by a lock of
// their own: threads that only read the same photo vector (a worker rendering the project while the
// user-interface thread draws it) may look up ids at the same time. Changing the vector while another
// thread reads it stays the owner's business, as for any vector.
class PhotoIdIndex
{
public:
    PhotoIdIndex() = default;
    PhotoIdIndex(const PhotoIdIndex&) {}
    PhotoIdIndex& operator=(const PhotoIdIndex&)
    {
        Forget();
        return *this;
    }

    // The index of the first photo with the id, or -1.
    int Find(const std::vector<PhotoRecord>& photos, std::int32_t photoId) const;
    // The vector's ids changed (a photo added, erased or given another id) in a way its size and storage
    // may not show: the next id the index does not hold builds it again.
    void Forget();
    // How many times the index was built from the vector.
    std::uint64_t Builds() const;

    friend bool operator==(const PhotoIdIndex&, const PhotoIdIndex&) { return true; }

private:
    // The place of an id that several photos share (only a damaged file holds such ids): the first of
    // them is looked for each time.
    static constexpr int kShared = -2;
    mutable std::mutex m_lock;  // guards every member below
    mutable std::unordered_map<std::int32_t, int> m_places;
    mutable bool m_whole = false;
    mutable const PhotoRecord* m_builtStorage = nullptr;
    mutable size_t m_builtSize = 0;
    mutable std::uint64_t m_builds = 0;
};

// The photos of a project in list order. Ids come from nextId, which only grows: ids are never reused, and
// once they are used up (kIdsUsedUp) no photo can be added.
// Placed photos and survey rows name their photos by id; Find gives the record.
struct PhotoList
{
    std::int32_t nextId = 1;
    std::vector<PhotoRecord> photos;

    void Reset();
    // False when the ids are used up: a new photo would have to reuse one, and its files.
    bool HasFreeId() const { return nextId < kIdsUsedUp; }
    // Index of the first photo with the id, or -1.
    int IndexOfId(std::int32_t photoId) const { return m_index.Find(photos, photoId); }
    // Told by whoever adds, erases or renumbers photos in the vector directly.
    void IdsChanged() { m_index.Forget(); }
    // How many times the id index was built from the vector.
    std::uint64_t IdIndexBuilds() const { return m_index.Builds(); }
    // The photo with the id, or null. Valid until the photo vector next changes.
    PhotoRecord* Find(std::int32_t photoId);
    const PhotoRecord* Find(std::int32_t photoId) const;
    // Sorts by ShotTimeKey. Photos with equal keys keep their order, so repeated sorts are stable.
    void SortByShotTime(bool ascending);
    // Sorts by the stored file name compared as text (id order up to id 999999); equal names keep their
    // order.
    void SortByFileName(bool ascending);
    // The selection is the photos whose flags hold kFlagSelected, in the order they were selected: the
    // order of the last SelectOnly or SelectIds for the photos they selected, any other flagged photo after
    // them in list order. It lives with the records, so that sorting and deleting photos keep it.
    //
    // No photo is selected any more.
    void ClearSelection();
    // Exactly the photos at these indexes are selected, in this order; an index outside the list selects
    // nothing.
    void SelectOnly(const std::vector<int>& indexes);
    // Exactly the photos with these ids are selected, in this order; an id of no photo selects nothing.
    void SelectIds(const std::vector<std::int32_t>& ids);
    // The selected photos' ids (indexes into the list), in the order they were selected.
    std::vector<std::int32_t> SelectedIds() const;
    std::vector<int> SelectedIndexes() const;
    // One position per photo in list order, for the photo-box helpers.
    std::vector<fe::geo::GeoPoint> Positions() const;
    // Erases the photo and deletes p%06d.jpg of its id from the photo and thumbnail folders (failures
    // are not checked). False when no photo has the id.
    bool RemovePhoto(std::int32_t photoId, const ProjectFolders& folders);

    friend bool operator==(const PhotoList&, const PhotoList&) = default;

private:
    PhotoIdIndex m_index;
    std::vector<std::int32_t> m_selectionOrder;  // the ids of the last SelectOnly or SelectIds, in order
};
