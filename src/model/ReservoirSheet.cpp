/*
 * Edits the photo rows of a reservoir survey item and keeps a survey's eight tables addressable by
 * position. Each item method that takes an index checks it first and changes nothing when it falls
 * outside the list. The sheet-level removal runs the item-level removal over every item. Normalise
 * rebuilds the item list from what a file held, so that every later user can address tables 0 to 7
 * by position. Table names come from a fixed tab list, with a numbered name for any index that no
 * tab shows.
 */
#include "model/ReservoirSheet.h"

#include <algorithm>
#include <array>

void ReservoirItem::RemovePhotoRef(int rowIndex)
{
    if (rowIndex < 0 || rowIndex >= static_cast<int>(photoRows.size())) {
        return;
    }
    photoRows.erase(photoRows.begin() + rowIndex);
}

int ReservoirItem::RemovePhotoRefsOf(std::int32_t photoId)
{
    // std::erase_if removes every matching row in one pass, keeps the remaining rows in their
    // order, and returns how many it erased.
    return static_cast<int>(
        std::erase_if(photoRows, [photoId](const ReservoirPhotoRef& ref) { return ref.photoId == photoId; }));
}

ReservoirPhotoRef* ReservoirItem::FindPhotoRef(std::int32_t photoId)
{
    const auto it = std::find_if(photoRows.begin(), photoRows.end(),
                                 [photoId](const ReservoirPhotoRef& ref) { return ref.photoId == photoId; });
    return it == photoRows.end() ? nullptr : &*it;
}

const ReservoirPhotoRef* ReservoirItem::FindPhotoRef(std::int32_t photoId) const
{
    // Both overloads share one search; the non-const overload only reads, so casting away const
    // here changes nothing.
    return const_cast<ReservoirItem*>(this)->FindPhotoRef(photoId);
}

bool ReservoirItem::SwapPhotoRefs(int first, int second)
{
    const int count = static_cast<int>(photoRows.size());
    if (first == second || first < 0 || second < 0 || first >= count || second >= count) {
        return false;
    }
    std::swap(photoRows[static_cast<size_t>(first)], photoRows[static_cast<size_t>(second)]);
    return true;
}

int ReservoirItem::ShownRotation() const
{
    switch (pictureRotation) {
        case 90:
        case 180:
        case 270:
            return pictureRotation;
        default:
            return 0;
    }
}

void ReservoirSheet::Reset()
{
    reservoirId.clear();
    reservoirName.clear();
    surveyDate.clear();
    includeInBook = 1;
    items.clear();
    for (int k = 0; k < kItemCount; ++k) {
        items.emplace_back(k);
    }
}

void ReservoirSheet::RemovePhotoRefsOf(std::int32_t photoId)
{
    for (ReservoirItem& item : items) {
        item.RemovePhotoRefsOf(photoId);
    }
}

bool ReservoirSheet::Normalise()
{
    // The old items are moved out so that each can be moved back once; taken stops one item from
    // filling two slots. For example, stored indices 1, 0, 0 give slot 0 the item at position 1
    // and slot 1 the item at position 0, create new items for slots 2 to 7, and append the second
    // item with index 0 after all eight.
    std::vector<ReservoirItem> stored = std::move(items);
    std::vector<bool> taken(stored.size(), false);
    items.clear();
    bool changed = false;
    for (int k = 0; k < kItemCount; ++k) {
        size_t found = stored.size();
        for (size_t s = 0; s < stored.size(); ++s) {
            if (!taken[s] && stored[s].tableIndex == k) {
                found = s;
                break;
            }
        }
        if (found == stored.size()) {
            items.emplace_back(k);
            changed = true;
            continue;
        }
        changed = changed || found != static_cast<size_t>(k);
        taken[found] = true;
        items.push_back(std::move(stored[found]));
    }
    for (size_t s = 0; s < stored.size(); ++s) {
        if (!taken[s]) {
            items.push_back(std::move(stored[s]));
        }
    }
    return changed;
}

QString ReservoirTableTab(int tableIndex)
{
    static const std::array<const char16_t*, ReservoirSheet::kItemCount> tabs = {
        u"表1", u"表2", u"表3", u"表4-1", u"表4-2", u"表5", u"表6", u"表7"};
    if (tableIndex < 0 || tableIndex >= ReservoirSheet::kItemCount)
        return QString();
    return QString::fromUtf16(tabs[static_cast<size_t>(tableIndex)]);
}

QString ReservoirTableName(int tableIndex)
{
    const QString tab = ReservoirTableTab(tableIndex);
    // The index is widened before one is added, so that a stored index equal to the largest int
    // still gives its successor instead of overflowing.
    return tab.isEmpty() ? QStringLiteral("調査表（番号%1）").arg(qint64(tableIndex) + 1)
                         : QStringLiteral("調査表「%1」").arg(tab);
}
