/*
 * Implements the photo record helpers, the cached id-to-index lookup and the photo list's sorting
 * and selection. PhotoList::Find, IndexOfId and the selection calls all resolve ids through
 * PhotoIdIndex::Find, which remembers each id's place and checks it against the vector before
 * trusting it. Sorting moves records without telling the index; a moved id then fails that check
 * and triggers one rebuild. The selection is kept twice: as flag bits on the records and as an
 * ordered list of ids, merged by SelectedIndexes.
 */
#include "model/PhotoRecord.h"

#include <algorithm>

#include "fe/SimpleDate.h"

void PhotoRecord::ClearShotInfo()
{
    position.longitude = kUnset;
    position.latitude = kUnset;
    direction = kUnset;
    date.clear();
    time.clear();
    rotation = 0;
}

// The id is zero-padded to at least six digits, so 42 gives "p000042.jpg"; an id above 999999 gets
// more digits.
QString PhotoFileName(std::int32_t photoId)
{
    return QStringLiteral("p%1.jpg").arg(photoId, 6, 10, QLatin1Char('0'));
}

QString PhotoRecord::FileName() const
{
    return PhotoFileName(id);
}

// Key = (Y*10000 + M*100 + D) * 1000000 + timePart, so a time 14:07:09 adds 140709 to its day's
// base.
std::uint64_t PhotoRecord::ShotTimeKey() const
{
    fe::SimpleDate d;
    std::uint64_t datePart = 0;
    // A date with year 0 counts like one that does not parse, giving a date part of 0.
    if (d.Parse(date) && d.year != 0) {
        datePart = static_cast<std::uint64_t>(d.year) * 10000u + static_cast<std::uint64_t>(d.month) * 100u +
                   static_cast<std::uint64_t>(d.day);
    }
    fe::SimpleTime t;
    t.Parse(time);
    // A negative hour means no time was read, and it gets 999999, above any real hh:mm:ss.
    const std::uint64_t timePart = t.hour < 0 ? 999999u
                                              : static_cast<std::uint64_t>(t.hour) * 10000u +
                                                    static_cast<std::uint64_t>(t.minute) * 100u +
                                                    static_cast<std::uint64_t>(t.second);
    return datePart * 1000000u + timePart;
}

void PhotoList::Reset()
{
    nextId = 1;
    photos.clear();
    m_selectionOrder.clear();
    // The cleared vector may keep its old storage, so the index must not go on treating itself as
    // whole.
    IdsChanged();
}

int PhotoIdIndex::Find(const std::vector<PhotoRecord>& photos, std::int32_t photoId) const
{
    const auto firstOf = [&]() {
        for (size_t k = 0; k < photos.size(); ++k) {
            if (photos[k].id == photoId) {
                return static_cast<int>(k);
            }
        }
        return -1;
    };
    const auto isAt = [&](int place) {
        return place >= 0 && static_cast<size_t>(place) < photos.size() &&
               photos[static_cast<size_t>(place)].id == photoId;
    };
    const std::lock_guard lock(m_lock);
    auto known = m_places.find(photoId);
    // An id held by several photos is found by a linear scan, so the first holder is always
    // returned.
    if (known != m_places.end() && known->second == kShared) {
        return firstOf();
    }
    if (known != m_places.end() && isAt(known->second)) {
        return known->second;
    }
    // An unknown id while the index is whole and the vector keeps the same storage and size
    // answers -1 without a rebuild.
    if (known == m_places.end() && m_whole && photos.data() == m_builtStorage && photos.size() == m_builtSize) {
        return -1;
    }
    // Stale, or the vector changed: every place is taken again from the vector.
    m_places.clear();
    m_places.reserve(photos.size());
    for (size_t k = 0; k < photos.size(); ++k) {
        // A second photo with an id already inserted marks that id kShared instead of overwriting
        // its place.
        const auto [place, added] = m_places.try_emplace(photos[k].id, static_cast<int>(k));
        if (!added) {
            place->second = kShared;
        }
    }
    m_whole = true;
    m_builtStorage = photos.data();
    m_builtSize = photos.size();
    ++m_builds;
    known = m_places.find(photoId);
    if (known == m_places.end()) {
        return -1;
    }
    return known->second == kShared ? firstOf() : known->second;
}

void PhotoIdIndex::Forget()
{
    const std::lock_guard lock(m_lock);
    // Remembered places stay and are still checked by isAt; only a miss now forces a rebuild.
    m_whole = false;
}

std::uint64_t PhotoIdIndex::Builds() const
{
    const std::lock_guard lock(m_lock);
    return m_builds;
}

PhotoRecord* PhotoList::Find(std::int32_t photoId)
{
    const int index = IndexOfId(photoId);
    // The pointer refers into the vector and dangles once photos are added, erased or the vector
    // reallocates.
    return index < 0 ? nullptr : &photos[static_cast<size_t>(index)];
}

const PhotoRecord* PhotoList::Find(std::int32_t photoId) const
{
    const int index = IndexOfId(photoId);
    return index < 0 ? nullptr : &photos[static_cast<size_t>(index)];
}

void PhotoList::SortByShotTime(bool ascending)
{
    // Keys are computed once; a stable sort keeps photos of equal shot time in their list order.
    std::vector<std::pair<std::uint64_t, PhotoRecord>> keyed;
    keyed.reserve(photos.size());
    for (PhotoRecord& photo : photos) {
        keyed.emplace_back(photo.ShotTimeKey(), std::move(photo));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    // Ids are unchanged, so IdsChanged is not needed: each stale place fails the isAt check in
    // Find.
    for (size_t k = 0; k < keyed.size(); ++k) {
        photos[k] = std::move(keyed[k].second);
    }
}

void PhotoList::SortByFileName(bool ascending)
{
    std::stable_sort(photos.begin(), photos.end(), [ascending](const PhotoRecord& a, const PhotoRecord& b) {
        // Names are built for every comparison; zero padding makes text order follow id order.
        const QString nameA = a.FileName();
        const QString nameB = b.FileName();
        return ascending ? nameA < nameB : nameA > nameB;
    });
}

void PhotoList::ClearSelection()
{
    for (PhotoRecord& photo : photos) {
        photo.flags &= ~PhotoRecord::kFlagSelected;
    }
    m_selectionOrder.clear();
}

void PhotoList::SelectOnly(const std::vector<int>& indexes)
{
    ClearSelection();
    for (const int index : indexes) {
        // A repeated index pushes its id twice into the order; SelectedIndexes drops the repeat.
        if (index >= 0 && index < static_cast<int>(photos.size())) {
            PhotoRecord& photo = photos[static_cast<size_t>(index)];
            photo.flags |= PhotoRecord::kFlagSelected;
            m_selectionOrder.push_back(photo.id);
        }
    }
}

void PhotoList::SelectIds(const std::vector<std::int32_t>& ids)
{
    std::vector<int> indexes;
    indexes.reserve(ids.size());
    for (const std::int32_t id : ids) {
        // An unknown id becomes -1, which SelectOnly skips.
        indexes.push_back(IndexOfId(id));
    }
    SelectOnly(indexes);
}

std::vector<int> PhotoList::SelectedIndexes() const
{
    std::vector<int> indexes;
    std::vector<bool> taken(photos.size(), false);
    const auto take = [&](int index) {
        // An id in the order whose photo lost its flag, a repeated index, and -1 are all skipped.
        if (index >= 0 && !taken[static_cast<size_t>(index)] &&
            (photos[static_cast<size_t>(index)].flags & PhotoRecord::kFlagSelected)) {
            taken[static_cast<size_t>(index)] = true;
            indexes.push_back(index);
        }
    };
    // The order they were selected in, then any photo flagged by other means in list order.
    for (const std::int32_t id : m_selectionOrder) {
        take(IndexOfId(id));
    }
    for (int index = 0; index < static_cast<int>(photos.size()); ++index) {
        take(index);
    }
    return indexes;
}

std::vector<std::int32_t> PhotoList::SelectedIds() const
{
    std::vector<std::int32_t> ids;
    for (const int index : SelectedIndexes()) {
        ids.push_back(photos[static_cast<size_t>(index)].id);
    }
    return ids;
}

std::vector<fe::geo::GeoPoint> PhotoList::Positions() const
{
    std::vector<fe::geo::GeoPoint> positions;
    positions.reserve(photos.size());
    for (const PhotoRecord& photo : photos) {
        positions.push_back(photo.position);
    }
    return positions;
}
