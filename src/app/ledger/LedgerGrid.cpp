/*
 * Keeps the ledger's rows in step with a map's entries while holding on to what the user typed but
 * has not yet written. Fill builds each row from an entry, its photo record and the working
 * numbers. Refill and Follow rebuild rows after an outside change, and KeepTyped carries over only
 * the texts that differ from their old fill. RefuseUnreadTimes puts back unreadable dates and
 * times, WriteInto and WriteWorkingNumbers write the remaining differences by photo id, and Settle
 * then makes the shown texts the new fill, so the order is check, write, settle.
 */
#include "app/ledger/LedgerGrid.h"

#include <QHash>
#include <algorithm>

#include "app/doc/ProjectChange.h"
#include "app/ledger/WorkingNumbers.h"
#include "app/photos/YearFirstDate.h"
#include "model/Project.h"

namespace app {
namespace {

// The typed texts of `typed` over the filled texts of `row`: on a locked row only the working number.
void KeepTyped(LedgerRow& row, const LedgerTexts& filledBefore, const LedgerTexts& typed)
{
    // The working number is handled before the lock test because it comes from the working numbers
    // and not from the photo record, so even a row whose photo is gone keeps it.
    if (typed.workNumber != filledBefore.workNumber)
        row.shown.workNumber = typed.workNumber;
    if (row.locked)
        return;
    // A text is taken only where it was typed, meaning it differs from its old fill, so an
    // untouched cell shows the new project value.
    if (typed.date != filledBefore.date)
        row.shown.date = typed.date;
    if (typed.time != filledBefore.time)
        row.shown.time = typed.time;
    if (typed.comment != filledBefore.comment)
        row.shown.comment = typed.comment;
}

// True only when the rows hold the map's entries photo id by photo id in the same order; a null
// map matches only an empty ledger.
bool SameEntries(const std::vector<LedgerRow>& rows, const LocationMap* map)
{
    const int count = map ? map->photos.Count() : 0;
    if (int(rows.size()) != count)
        return false;
    for (int i = 0; i < count; ++i)
        if (rows[size_t(i)].photoId != map->photos.entries[size_t(i)].photoId)
            return false;
    return true;
}

}  // namespace

LedgerRow LedgerGrid::MakeRow(const LocationMap& map, int index, const PhotoList& photos,
                              const WorkingNumbers& numbers)
{
    // A row whose photo record is missing is locked, and its date, time and comment stay empty.
    // Its working number still comes from `numbers`. Because shown starts equal to filled, a new
    // row never counts as edited.
    const PlacedPhoto& entry = map.photos.entries[size_t(index)];
    LedgerRow row;
    row.photoId = entry.photoId;
    row.number = map.photos.NumberText(index);
    row.filled.workNumber = numbers.Of(entry.photoId);
    const PhotoRecord* photo = photos.Find(entry.photoId);
    row.locked = !photo;
    if (photo) {
        row.filled.date = photo->date;
        row.filled.time = photo->time;
        row.filled.comment = entry.comment;
    }
    row.shown = row.filled;
    return row;
}

void LedgerGrid::Fill(const LocationMap* map, const PhotoList& photos, const WorkingNumbers& numbers)
{
    // Any typed text is dropped here; Refill saves it first.
    m_rows.clear();
    const int count = map ? map->photos.Count() : 0;
    m_rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_rows.push_back(MakeRow(*map, i, photos, numbers));
}

void LedgerGrid::Refill(const LocationMap* map, const PhotoList& photos, const WorkingNumbers& numbers)
{
    // The typed texts by photo id, each with what its row was filled with.
    QHash<int, std::pair<LedgerTexts, LedgerTexts>> typed;
    // For each photo only the first edited row is remembered. For example, if photo 7 sits in rows
    // 2 and 5 and both were edited, row 2's texts are kept and go to the first row of photo 7
    // after the fill.
    for (const LedgerRow& row : m_rows)
        if (row.shown != row.filled && !typed.contains(row.photoId))
            typed.insert(row.photoId, {row.filled, row.shown});
    Fill(map, photos, numbers);
    for (LedgerRow& row : m_rows) {
        const auto found = typed.constFind(row.photoId);
        if (found == typed.constEnd())
            continue;
        KeepTyped(row, found->first, found->second);
        typed.erase(found);  // an entry of a photo placed twice keeps its texts once
    }
}

LedgerFollow LedgerGrid::Follow(const LocationMap* map, const PhotoList& photos,
                                const WorkingNumbers& numbers, const ProjectNotice& notice)
{
    LedgerFollow follow;
    // An added, removed or reordered entry would shift rows against entries, so every row is
    // filled again.
    if (!SameEntries(m_rows, map)) {
        Refill(map, photos, numbers);
        follow.refilled = true;
        return follow;
    }
    for (int i = 0; i < int(m_rows.size()); ++i) {
        LedgerRow& row = m_rows[size_t(i)];
        if (!notice.MayTouchPhoto(row.photoId))
            continue;
        // The row is rebuilt from the project and the old typed texts are laid over it, compared
        // against the old fill.
        LedgerRow now = MakeRow(*map, i, photos, numbers);
        KeepTyped(now, row.filled, row.shown);
        // Only rows that actually changed are replaced and reported, 1-based, so index 0 is
        // reported as row 1.
        if (now.number == row.number && now.locked == row.locked && now.filled == row.filled &&
            now.shown == row.shown)
            continue;
        row = now;
        follow.updated.push_back(i + 1);
    }
    return follow;
}

LedgerRefusal LedgerGrid::RefuseUnreadTimes()
{
    LedgerRefusal refusal;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        LedgerRow& row = m_rows[size_t(i)];
        // A locked row's date and time are empty and cannot be typed, so there is nothing to
        // check.
        if (row.locked)
            continue;
        // The date and time are the photo's own, written into its Exif, its shapefile record and every
        // sort by shot time: a text that does not read is put back as it was.
        bool refused = false;
        // Only a changed, non-empty text is parsed, so clearing a cell is accepted. A row where
        // both the date and the time fail is listed once, with both flags set.
        if (row.shown.date != row.filled.date && !row.shown.date.isEmpty() &&
            !ParseYearFirstDate(row.shown.date)) {
            row.shown.date = row.filled.date;
            refusal.date = refused = true;
        }
        if (row.shown.time != row.filled.time && !row.shown.time.isEmpty() &&
            !ParseShotTime(row.shown.time)) {
            row.shown.time = row.filled.time;
            refusal.time = refused = true;
        }
        if (refused)
            refusal.rows.push_back(i + 1);
    }
    return refusal;
}

bool LedgerGrid::HasEdits() const
{
    // This counts working numbers and locked rows too, unlike HasPhotoEdits.
    for (const LedgerRow& row : m_rows)
        if (row.shown != row.filled)
            return true;
    return false;
}

bool LedgerGrid::HasPhotoEdits() const
{
    for (const LedgerRow& row : m_rows)
        if (!row.locked && (row.shown.date != row.filled.date || row.shown.time != row.filled.time))
            return true;
    return false;
}

std::vector<int> LedgerGrid::EditedPhotos() const
{
    std::vector<int> ids;
    // A photo with several edited rows is listed once, in the order its rows are first seen.
    for (const LedgerRow& row : m_rows)
        if (!row.locked &&
            (row.shown.date != row.filled.date || row.shown.time != row.filled.time ||
             row.shown.comment != row.filled.comment) &&
            std::find(ids.begin(), ids.end(), row.photoId) == ids.end())
            ids.push_back(row.photoId);
    return ids;
}

bool LedgerGrid::WriteInto(Project& project, LocationMap& map) const
{
    // The comment goes into the map's entry and the date and time into the project's photo record.
    // `wrote` turns true only when a value is actually assigned.
    bool wrote = false;
    for (const LedgerRow& row : m_rows) {
        // Matched by photo id: the entry may have moved, or gone, since the fill.
        PlacedPhoto* entry = map.photos.FindByPhotoId(row.photoId);
        if (!entry || row.locked)
            continue;
        if (row.shown.comment != row.filled.comment) {
            entry->comment = row.shown.comment;
            wrote = true;
        }
        if (PhotoRecord* photo = project.photos.Find(row.photoId)) {
            if (row.shown.date != row.filled.date) {
                photo->date = row.shown.date;
                wrote = true;
            }
            if (row.shown.time != row.filled.time) {
                photo->time = row.shown.time;
                wrote = true;
            }
        }
    }
    return wrote;
}

void LedgerGrid::WriteWorkingNumbers(const LocationMap& map, WorkingNumbers& numbers) const
{
    // A working number is written even for a locked row, but only while its photo is still on the
    // map.
    for (const LedgerRow& row : m_rows)
        if (row.shown.workNumber != row.filled.workNumber && map.photos.IndexOfPhoto(row.photoId) >= 0)
            numbers.Set(row.photoId, row.shown.workNumber);
}

void LedgerGrid::Settle()
{
    // After this HasEdits is false until the next typing, so it belongs after a successful write.
    for (LedgerRow& row : m_rows)
        row.filled = row.shown;
}

int LedgerGrid::RowOfPhoto(int photoId) const
{
    // Rows are 1-based to match Row and HasRow, which leaves 0 free to mean "no row".
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (m_rows[size_t(i)].photoId == photoId)
            return i + 1;
    return 0;
}

std::vector<int> LedgerGrid::PhotoIds() const
{
    std::vector<int> ids;
    ids.reserve(m_rows.size());
    for (const LedgerRow& row : m_rows)
        ids.push_back(row.photoId);
    return ids;
}

}  // namespace app
