/*
 * Keeps the thumbnail wall's state apart from any widget: a copy of the photo list in its shown
 * order, the ticked ids, the 削除 marks and the sort state with its button texts. Ticks are held
 * twice, in a hash for lookup and in a vector in the order they were ticked; marks are a vector
 * kept sorted for binary search. The dialog feeds clicks, sorts and marks in and reads rows, the
 * title and the export list out.
 */
#include "app/thumbs/PhotoWall.h"

#include <algorithm>

namespace app {
namespace {

const QString kShotTimePlain = QStringLiteral("撮影日時－");
const QString kFileNamePlain = QStringLiteral("ファイル名－");

}  // namespace

PhotoWall::PhotoWall(PhotoList photos)
    : m_photos(std::move(photos)), m_shotTimeText(kShotTimePlain), m_fileNameText(kFileNamePlain)
{
}

std::int32_t PhotoWall::IdAt(int row) const
{
    // Any row outside 0 to Count()-1 gives -1, which callers take as no photo.
    return row >= 0 && row < Count() ? m_photos.photos[static_cast<size_t>(row)].id : -1;
}

void PhotoWall::SetSelectedIds(std::vector<std::int32_t> ids)
{
    // A duplicate id is ticked once; its first place sets its order.
    ClearTicks();
    for (std::int32_t id : ids)
        Tick(id);
}

void PhotoWall::ClearTicks()
{
    m_selected.clear();
    m_ticked.clear();
}

void PhotoWall::Tick(std::int32_t id)
{
    if (!m_ticked.contains(id)) {
        m_ticked.insert(id);
        m_selected.push_back(id);
    }
}

void PhotoWall::Untick(std::int32_t id)
{
    // remove reports whether the id was ticked; only then is the ordered vector searched.
    if (m_ticked.remove(id))
        m_selected.erase(std::remove(m_selected.begin(), m_selected.end(), id), m_selected.end());
}

bool PhotoWall::IsTicked(std::int32_t id) const
{
    return m_ticked.contains(id);
}

bool PhotoWall::IsMarked(std::int32_t id) const
{
    // Needs m_marked ascending; Mark keeps it so.
    return std::binary_search(m_marked.begin(), m_marked.end(), id);
}

void PhotoWall::Click(const std::vector<int>& rows, bool shift, bool endOfRubberBand)
{
    for (int row : rows) {
        const std::int32_t id = IdAt(row);
        // Rows outside the wall are skipped, after IdAt has given -1 for them.
        if (row < 0 || row >= Count())
            continue;
        // Rows {2, 5} with 2 ticked and 5 not: a plain click ticks 5 and unticks 2, while shift or
        // a rubber band ticks 5 and keeps 2. A marked photo is never ticked.
        if (!IsTicked(id) && !IsMarked(id))
            Tick(id);
        else if (!shift && !endOfRubberBand)
            Untick(id);
    }
}

void PhotoWall::TickAll()
{
    // Marked photos stay unticked; the rest are ticked in the wall's current order.
    ClearTicks();
    for (const PhotoRecord& photo : m_photos.photos)
        if (!IsMarked(photo.id))
            Tick(photo.id);
}

void PhotoWall::Mark(std::int32_t id)
{
    // upper_bound keeps the vector ascending; marking does not untick the photo.
    if (!IsMarked(id))
        m_marked.insert(std::upper_bound(m_marked.begin(), m_marked.end(), id), id);
}

void PhotoWall::Unmark(std::int32_t id)
{
    m_marked.erase(std::remove(m_marked.begin(), m_marked.end(), id), m_marked.end());
}

void PhotoWall::Sort(SortKey key)
{
    if (key != kByShotTime && key != kByFileName)
        return;
    // The direction flips on every press, whichever key: after a shot-time sort shown ▲, a
    // file-name press sorts ▼.
    m_ascending = !m_ascending;
    if (m_key != kNoSort) {
        // Once a sort has run, the other key's button loses its arrow.
        if (key == kByShotTime)
            m_fileNameText = kFileNamePlain;
        else
            m_shotTimeText = kShotTimePlain;
    }
    m_key = key;
    const QString arrow = m_ascending ? QStringLiteral("▲") : QStringLiteral("▼");
    if (key == kByShotTime) {
        m_shotTimeText = QStringLiteral("撮影日時") + arrow;
        m_photos.SortByShotTime(m_ascending);
    } else {
        m_fileNameText = QStringLiteral("ファイル名") + arrow;
        m_photos.SortByFileName(m_ascending);
    }
}

QString PhotoWall::Title() const
{
    QString title = QStringLiteral("一覧選択 　枚数：全て(%1)").arg(Count());
    if (!m_selected.empty())
        title += QStringLiteral(" / 選択中(%1)").arg(m_selected.size());
    if (!m_marked.empty())
        title += QStringLiteral(" / 削除(%1)").arg(m_marked.size());
    return title;
}

PhotoList PhotoWall::PhotoSetList() const
{
    PhotoList list;
    list.nextId = m_photos.nextId;
    list.photos = m_photos.photos;
    // Each marked id drops its first matching record; ids not in the list are passed over.
    for (std::int32_t id : m_marked) {
        const auto first = std::find_if(list.photos.begin(), list.photos.end(),
                                        [id](const PhotoRecord& photo) { return photo.id == id; });
        if (first != list.photos.end())
            list.photos.erase(first);
    }
    return list;
}

QString PhotoWall::CaptionText(const PhotoRecord& photo, bool latLong, bool shotTime, bool fileName)
{
    QStringList lines;
    if (latLong && photo.HasPosition()) {
        // Each coordinate on its own line, at least 11 characters wide with 6 decimals.
        lines << QString::asprintf("%11.6f", photo.position.latitude)
              << QString::asprintf("%11.6f", photo.position.longitude);
    }
    if (shotTime && (!photo.date.isEmpty() || !photo.time.isEmpty())) {
        // A space joins date and time only when both are present.
        const QString gap = !photo.date.isEmpty() && !photo.time.isEmpty() ? QStringLiteral(" ") : QString();
        lines << photo.date + gap + photo.time;
    }
    if (fileName)
        lines << photo.FileName();
    // With no line chosen the caption is an empty string.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace app
