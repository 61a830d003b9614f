/*
 * Applies the survey dialog's edits to one map's reservoir sheet inside a project held by
 * reference. The static lookups Map and Table turn indices into const pointers or null. Every edit
 * reaches the data through MapOf and TableOf, which cast that constness away, so all bounds checks
 * live in one place. Each edit compares before it writes, and returns false when an index is out
 * of range or the value is already the same.
 */
#include "reservoir/ReservoirSurveyEdit.h"

#include <algorithm>

#include "model/Project.h"
#include "reservoir/ReservoirTables.h"

ReservoirSurveyEdit::ReservoirSurveyEdit(Project& project, int mapIndex)
    : m_project(project), m_mapIndex(mapIndex)
{
}

QString ReservoirSurveyEdit::FirstCommentLine(const QString& comment)
{
    const qsizetype end = comment.indexOf(QLatin1Char('\n'));
    // For "a\r\nb" the newline is at 2, so line is "a\r" and the chop below leaves "a"; a comment
    // without a newline is taken whole.
    QString line = end < 0 ? comment : comment.left(end);
    // Comments written on another system may end their lines with CR LF.
    if (line.endsWith(QLatin1Char('\r'))) {
        line.chop(1);
    }
    return line;
}

const LocationMap* ReservoirSurveyEdit::Map(const Project& project, int mapIndex)
{
    // The index is checked before the size_t cast, so a negative index never turns into a huge
    // position.
    return project.maps.IsValidIndex(mapIndex) ? &project.maps.maps[static_cast<size_t>(mapIndex)] : nullptr;
}

const ReservoirItem* ReservoirSurveyEdit::Table(const Project& project, int mapIndex, int table)
{
    const LocationMap* map = Map(project, mapIndex);
    // The index must lie within both the fixed table count and the items the sheet actually holds,
    // so a sheet with fewer items gives null instead of a read past its end.
    if (!map || !IsReservoirTable(table) || table >= static_cast<int>(map->reservoir.items.size())) {
        return nullptr;
    }
    return &map->reservoir.items[static_cast<size_t>(table)];
}

bool ReservoirSurveyEdit::CanAddPhoto(const Project& project, int mapIndex, int table, int placedIndex)
{
    const LocationMap* map = Map(project, mapIndex);
    const ReservoirItem* item = Table(project, mapIndex, table);
    // map cannot be null here once item is non-null, because Table already returns null for a
    // missing map.
    if (!item || placedIndex < 0 || placedIndex >= map->photos.Count()) {
        return false;
    }
    // A duplicate is refused by photo id, not by placed index, so one photo never fills two rows
    // of a table.
    return item->FindPhotoRef(map->photos.entries[static_cast<size_t>(placedIndex)].photoId) == nullptr;
}

bool ReservoirSurveyEdit::IsFull(const Project& project, int mapIndex, int table)
{
    const ReservoirItem* item = Table(project, mapIndex, table);
    // A missing table reads as not full; AddPhoto still refuses it through CanAddPhoto.
    return item && item->photoRows.size() >= size_t(ReservoirItem::kMaxPhotoRows);
}

LocationMap* ReservoirSurveyEdit::MapOf()
{
    // The cast is sound because m_project is a non-const reference, and it lets the const lookups
    // keep one set of checks.
    return const_cast<LocationMap*>(Map(m_project, m_mapIndex));
}

ReservoirItem* ReservoirSurveyEdit::TableOf(int table)
{
    return const_cast<ReservoirItem*>(Table(m_project, m_mapIndex, table));
}

bool ReservoirSurveyEdit::AddPhoto(int table, int placedIndex)
{
    // Both checks run before any write, so a refused add leaves the table as it was.
    if (!CanAddPhoto(m_project, m_mapIndex, table, placedIndex) || IsFull(m_project, m_mapIndex, table)) {
        return false;
    }
    const PlacedPhoto& entry = MapOf()->photos.entries[static_cast<size_t>(placedIndex)];
    ReservoirPhotoRef row;
    row.photoId = entry.photoId;
    // A comment "Crack at toe\nsee sketch" gives the new row the description "Crack at toe".
    row.description = FirstCommentLine(entry.comment);
    TableOf(table)->photoRows.push_back(row);
    return true;
}

bool ReservoirSurveyEdit::ChangePhoto(int table, int row, int placedIndex)
{
    ReservoirItem* item = TableOf(table);
    // IsFull is not checked because a row is replaced, not added; choosing the photo the row
    // already holds fails CanAddPhoto and returns false.
    if (!item || row < 0 || row >= static_cast<int>(item->photoRows.size()) ||
        !CanAddPhoto(m_project, m_mapIndex, table, placedIndex)) {
        return false;
    }
    const PlacedPhoto& entry = MapOf()->photos.entries[static_cast<size_t>(placedIndex)];
    ReservoirPhotoRef& ref = item->photoRows[static_cast<size_t>(row)];
    ref.photoId = entry.photoId;
    ref.description = FirstCommentLine(entry.comment);
    ref.spare = 0;
    return true;
}

bool ReservoirSurveyEdit::RemoveRow(int table, int row)
{
    ReservoirItem* item = TableOf(table);
    if (!item || row < 0 || row >= static_cast<int>(item->photoRows.size())) {
        return false;
    }
    // RemovePhotoRef is only reached with an index already checked against photoRows.
    item->RemovePhotoRef(row);
    return true;
}

bool ReservoirSurveyEdit::SwapRows(int table, int first, int second)
{
    ReservoirItem* item = TableOf(table);
    // The bounds of both rows are left to SwapPhotoRefs, and its result is returned as is.
    return item && item->SwapPhotoRefs(first, second);
}

bool ReservoirSurveyEdit::StoreDescriptions(int table, const QStringList& descriptions)
{
    ReservoirItem* item = TableOf(table);
    if (!item) {
        return false;
    }
    bool changed = false;
    // Five texts for three rows store three; two texts for three rows leave row 2 as it was.
    const qsizetype count = std::min<qsizetype>(descriptions.size(), qsizetype(item->photoRows.size()));
    for (qsizetype k = 0; k < count; ++k) {
        QString& stored = item->photoRows[static_cast<size_t>(k)].description;
        // Only texts that differ count, so reading back an unchanged page returns false.
        if (stored != descriptions[k]) {
            stored = descriptions[k];
            changed = true;
        }
    }
    return changed;
}

bool ReservoirSurveyEdit::StoreInfo(const QString& reservoirId, const QString& reservoirName,
                                    const QString& surveyDate)
{
    LocationMap* map = MapOf();
    if (!map) {
        return false;
    }
    ReservoirSheet& sheet = map->reservoir;
    // An unchanged sheet returns false, so no change of the document is recorded.
    if (sheet.reservoirId == reservoirId && sheet.reservoirName == reservoirName &&
        sheet.surveyDate == surveyDate) {
        return false;
    }
    sheet.reservoirId = reservoirId;
    sheet.reservoirName = reservoirName;
    sheet.surveyDate = surveyDate;
    return true;
}

bool ReservoirSurveyEdit::SetPicture(int table, const QString& fileName, std::int32_t rotation)
{
    ReservoirItem* item = TableOf(table);
    if (!item || (item->pictureFile == fileName && item->pictureRotation == rotation)) {
        return false;
    }
    item->pictureFile = fileName;
    item->pictureRotation = rotation;
    return true;
}

bool ReservoirSurveyEdit::SortPlacedPhotos(int column, bool ascending)
{
    LocationMap* map = MapOf();
    if (!map) {
        return false;
    }
    // Columns 3 and 4 both sort by shot time, which is read from the project's photo list rather
    // than from the map.
    if (column == 1) {
        map->photos.SortByNumberText(ascending);
    } else if (column == 3 || column == 4) {
        map->photos.SortByShotTime(m_project.photos, ascending);
    } else {
        return false;
    }
    return true;
}
