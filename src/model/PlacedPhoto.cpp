/*
 * Keeps one map's placed photos in a vector searched linearly by photo id. Add refuses a second
 * entry for an id, so each id matches at most one entry while entries come in through it. Empty
 * number texts print as "**", and every sort is stable.
 */
#include "model/PlacedPhoto.h"

#include <algorithm>

#include "model/NaturalTextLess.h"
#include "model/PhotoRecord.h"

int PlacedPhotoList::IndexOfPhoto(std::int32_t photoId) const
{
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].photoId == photoId) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

PlacedPhoto* PlacedPhotoList::FindByPhotoId(std::int32_t photoId)
{
    const int index = IndexOfPhoto(photoId);
    return index < 0 ? nullptr : &entries[static_cast<size_t>(index)];
}

const PlacedPhoto* PlacedPhotoList::FindByPhotoId(std::int32_t photoId) const
{
    const int index = IndexOfPhoto(photoId);
    return index < 0 ? nullptr : &entries[static_cast<size_t>(index)];
}

bool PlacedPhotoList::Add(const PlacedPhoto& entry)
{
    if (IndexOfPhoto(entry.photoId) >= 0) {
        return false;
    }
    entries.push_back(entry);
    return true;
}

void PlacedPhotoList::Remove(std::int32_t photoId)
{
    const int index = IndexOfPhoto(photoId);
    if (index >= 0) {
        // Erasing shifts the later entries down, so indices taken before a Remove no longer point
        // at the same entries.
        entries.erase(entries.begin() + index);
    }
}

int PlacedPhotoList::UnnumberedCount() const
{
    return static_cast<int>(std::count_if(
        entries.begin(), entries.end(), [](const PlacedPhoto& entry) { return entry.numberText.isEmpty(); }));
}

QString PlacedPhotoList::NumberText(int index) const
{
    if (index < 0 || index >= Count()) {
        return QString();
    }
    const QString& text = entries[static_cast<size_t>(index)].numberText;
    return text.isEmpty() ? QStringLiteral("**") : text;
}

QString PlacedPhotoList::NumberDigits(int index) const
{
    const QString text = NumberText(index);
    qsizetype first = 0;
    // For "No.12a", first stops at index 3 ('1'), last walks back from 'a' to index 4 ('2'), and
    // mid(3, 2) gives "12". Once a digit is found, the backward walk stops at or after it.
    while (first < text.size() && !text[first].isDigit())
        ++first;
    // No digit at all returns the text whole: "**", or the empty text of an index outside the
    // list.
    if (first == text.size())
        return text;
    qsizetype last = text.size() - 1;
    while (!text[last].isDigit())
        --last;
    return text.mid(first, last - first + 1);
}

void PlacedPhotoList::SortByNumberText(bool ascending)
{
    std::stable_sort(entries.begin(), entries.end(), [ascending](const PlacedPhoto& a, const PlacedPhoto& b) {
        return NaturalTextLess(ascending, a.numberText, b.numberText);
    });
}

void PlacedPhotoList::SortByShotTime(const PhotoList& photoList, bool ascending)
{
    auto key = [&photoList](const PlacedPhoto& entry) {
        const PhotoRecord* photo = photoList.Find(entry.photoId);
        // An entry whose photo is not in the list gets key 0, so it sorts first in ascending
        // order.
        return photo ? photo->ShotTimeKey() : std::uint64_t{0};
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [ascending, &key](const PlacedPhoto& a, const PlacedPhoto& b) {
                         // Descending order compares with > rather than negating <, which keeps a
                         // strict ordering. Entries with equal keys then keep their places.
                         return ascending ? key(a) < key(b) : key(a) > key(b);
                     });
}

void PlacedPhotoList::SortByX()
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PlacedPhoto& a, const PlacedPhoto& b) { return a.x > b.x; });
}
