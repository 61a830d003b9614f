#include "app/ledger/WorkingNumbers.h"

#include <algorithm>

#include "model/PlacedPhoto.h"

namespace app {

void WorkingNumbers::Follow(std::int32_t mapId, const PlacedPhotoList& list)
{
    if (mapId != m_mapId) {
        m_mapId = mapId;
        m_numbers.clear();
        return;
    }
    m_numbers.removeIf([&list](const auto& number) { return list.IndexOfPhoto(number.key()) < 0; });
}

QString WorkingNumbers::Of(std::int32_t photoId) const
{
    return m_numbers.value(photoId);
}

void WorkingNumbers::Set(std::int32_t photoId, const QString& number)
{
    if (number.isEmpty())
        m_numbers.remove(photoId);
    else
        m_numbers.insert(photoId, number);
}

bool WorkingNumbers::AnyIn(const PlacedPhotoList& list) const
{
    return std::any_of(list.entries.begin(), list.entries.end(),
                       [this](const PlacedPhoto& entry) { return m_numbers.contains(entry.photoId); });
}

void WorkingNumbers::AssignDisplayNumbers(const PlacedPhotoList& list)
{
    NumberEntries(list, 0, list.Count() - 1);
}

void WorkingNumbers::NumberEntries(const PlacedPhotoList& list, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, list.Count() - 1);
    qint64 k = 0;
    for (int i = first; i <= last; ++i) {
        const std::int32_t photoId = list.entries[size_t(i)].photoId;
        if (m_numbers.contains(photoId))
            continue;
        m_numbers.insert(photoId, list.prefix + QString::number(qint64(list.firstNumber) + k) + list.suffix);
        ++k;
    }
}

void WorkingNumbers::ApplyTo(PlacedPhotoList& list)
{
    for (PlacedPhoto& entry : list.entries) {
        const auto number = m_numbers.constFind(entry.photoId);
        if (number != m_numbers.constEnd())
            entry.numberText = *number;
    }
    m_numbers.clear();
}

}  // namespace app
