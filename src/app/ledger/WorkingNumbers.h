#pragma once

#include <QHash>
#include <QString>
#include <cstdint>

struct PlacedPhotoList;

namespace app {

// The numbers after change (変更後番号) that the photo ledger proposes for the entries of its map while
// the renumbering dialog is open, by photo id (unique within one map's entries). They are the ledger's
// own working state: never part of the project and never saved.
class WorkingNumbers
{
public:
    // The numbers belong to the map of the id: those of another map are all dropped, those of entries
    // that have left the list go.
    void Follow(std::int32_t mapId, const PlacedPhotoList& list);

    // The entry's working number; empty when it has none.
    QString Of(std::int32_t photoId) const;
    // An empty number takes the entry's away.
    void Set(std::int32_t photoId, const QString& number);
    // Some entry of the list has a working number.
    bool AnyIn(const PlacedPhotoList& list) const;

    // Gives every entry without a working number prefix + (first number + k) + suffix of the list, k
    // counting only the entries numbered here.
    void AssignDisplayNumbers(const PlacedPhotoList& list);
    // The same over the entries from index `first` to `last` (inclusive, in list order).
    void NumberEntries(const PlacedPhotoList& list, int first, int last);
    void ClearDisplayNumbers() { m_numbers.clear(); }
    // Each entry with a working number takes it as its number text, then every working number is cleared.
    void ApplyTo(PlacedPhotoList& list);

private:
    std::int32_t m_mapId = -1;
    QHash<std::int32_t, QString> m_numbers;
};

}  // namespace app
