/*
 * Orders a map's placed photos for the ledger's four direction buttons, and builds the ledger's
 * status and comment texts. Captions and sort keys both switch on whether the view shows web
 * tiles. On tiles the keys are each photo's latitude or longitude, looked up in the photo list;
 * otherwise they are the entry's own picture x and y.
 */
#include "app/ledger/LedgerOrder.h"

#include <algorithm>
#include <functional>

#include "model/PhotoRecord.h"
#include "model/PlacedPhoto.h"

namespace app {

QStringList LedgerDirectionCaptions(bool webTiles)
{
    if (webTiles)
        return {QStringLiteral("北"), QStringLiteral("南"), QStringLiteral("西"), QStringLiteral("東")};
    return {QStringLiteral("下"), QStringLiteral("左"), QStringLiteral("上"), QStringLiteral("右")};
}

namespace {

// Beyond every longitude and latitude: the key of a photo without a position, negated in the
// descending orders, so that it sorts last.
constexpr double kNoPositionKey = 1000.0;

using Key = std::function<double(const PlacedPhoto&)>;

void SortBy(std::vector<PlacedPhoto>& entries, const Key& key, bool ascending)
{
    // Descending compares key(b) < key(a) instead of reversing a sorted range, so entries with
    // equal keys keep their order in both directions.
    std::stable_sort(entries.begin(), entries.end(), [&](const PlacedPhoto& a, const PlacedPhoto& b) {
        return ascending ? key(a) < key(b) : key(b) < key(a);
    });
}

}  // namespace

void SortLedgerByDirection(PlacedPhotoList& list, const PhotoList& photos, int direction, bool webTiles)
{
    std::vector<PlacedPhoto>& entries = list.entries;
    if (webTiles) {
        // A photo without a position takes the value that puts it last.
        const auto latitude = [&photos](double unset) -> Key {
            return [&photos, unset](const PlacedPhoto& e) {
                const PhotoRecord* photo = photos.Find(e.photoId);
                return photo && photo->HasPosition() ? photo->position.latitude : unset;
            };
        };
        const auto longitude = [&photos](double unset) -> Key {
            return [&photos, unset](const PlacedPhoto& e) {
                const PhotoRecord* photo = photos.Find(e.photoId);
                return photo && photo->HasPosition() ? photo->position.longitude : unset;
            };
        };
        switch (direction) {
            case kLedgerDirection1:
                return SortBy(entries, latitude(-kNoPositionKey), false);
            case kLedgerDirection2:
                return SortBy(entries, latitude(kNoPositionKey), true);
            case kLedgerDirection3:
                return SortBy(entries, longitude(kNoPositionKey), true);
            case kLedgerDirection4:
                return SortBy(entries, longitude(-kNoPositionKey), false);
            // An unknown direction leaves the order as it was.
            default:
                return;
        }
    }
    const Key x = [](const PlacedPhoto& e) { return e.x; };
    const Key y = [](const PlacedPhoto& e) { return e.y; };
    switch (direction) {
        case kLedgerDirection1:
            return SortBy(entries, y, false);
        case kLedgerDirection2:
            return SortBy(entries, x, true);
        case kLedgerDirection3:
            // Sorting x descending and then, stably, y ascending makes y the primary key with x
            // descending breaking ties. Example: (x1,y2), (x5,y2), (x3,y1) become (x5,y2),
            // (x3,y1), (x1,y2) after the first pass, then (x3,y1), (x5,y2), (x1,y2).
            SortBy(entries, x, false);
            return SortBy(entries, y, true);
        case kLedgerDirection4:
            return list.SortByX();
        default:
            return;
    }
}

QString LineSortStatusText(int count, int firstRow)
{
    if (count <= 0)
        return QStringLiteral("線の近くに写真がないため、並べ替えませんでした。");
    // A count of 1 names a single row. A count of 3 from row 4 names rows 4 to 6, since the last
    // row is firstRow + count - 1.
    const QString rows = count == 1 ? QStringLiteral("%1行目").arg(firstRow)
                                    : QStringLiteral("%1～%2行目").arg(firstRow).arg(firstRow + count - 1);
    return QStringLiteral("線の近くの写真%1枚を、線に沿った順に台帳の%2へ並べ替えました。")
        .arg(count)
        .arg(rows);
}

QString AppendCommentTemplate(const QString& comment, const QString& templateText)
{
    // The ready-made text goes on a new line after CR LF.
    return comment.isEmpty() ? templateText : comment + QStringLiteral("\r\n") + templateText;
}

}  // namespace app
