/*
 * Turns outline text into point lists, tests picture points against those lists by counting edge
 * crossings, and maps longitude and latitude onto the same picture. ReadZoneOutlines caps the file
 * size before passing the text to ParseZoneOutlines. ZoneAreaHolds converts through ZoneMapPoint
 * before the crossing test. Both parsing and ZoneMapPoint flip y as 500 minus a value, so outlines
 * and mapped points share one orientation.
 */
#include "model/ZoneOutlines.h"

#include <QFile>
#include <cmath>

#include "fe/BoundedRead.h"
#include "fe/FileOpen.h"

std::vector<ZoneOutline> ParseZoneOutlines(QStringView text)
{
    std::vector<ZoneOutline> outlines;
    ZoneOutline current;
    int points = 0;
    // Keeps the outline only when it has a point, then clears the moved-from vector so it can be
    // reused.
    const auto finish = [&] {
        if (!current.empty()) {
            outlines.push_back(std::move(current));
        }
        current.clear();
    };
    for (QStringView line : text.split(u'\n')) {
        // Once either limit is reached, all later lines are ignored.
        if (static_cast<int>(outlines.size()) >= kMaxZoneOutlines || points >= kMaxZoneOutlinePoints) {
            break;
        }
        QList<QStringView> pieces;
        for (QStringView piece : line.split(u',')) {
            piece = piece.trimmed();
            if (!piece.isEmpty()) {
                pieces.append(piece);
            }
        }
        if (pieces.isEmpty()) {
            continue;
        }
        if (pieces.front() == u"KEI") {
            finish();
            continue;
        }
        if (pieces.size() < 2) {
            continue;
        }
        bool xOk = false;
        bool yOk = false;
        const double x = pieces[0].toDouble(&xOk);
        const double y = pieces[1].toDouble(&yOk);
        // "nan" and "inf" read as numbers, but no outline passes through them.
        if (!xOk || !yOk || !std::isfinite(x) || !std::isfinite(500.0 - y)) {
            continue;
        }
        current.emplace_back(x, 500.0 - y);
        ++points;
    }
    // A last outline with no closing "KEI" is kept only while the outline limit is not reached.
    if (static_cast<int>(outlines.size()) < kMaxZoneOutlines) {
        finish();
    }
    return outlines;
}

std::vector<ZoneOutline> ReadZoneOutlines(const QString& path)
{
    QFile file;
    if (!fe::OpenForReading(file, path) || file.size() > kMaxZoneOutlineFileBytes) {
        return {};
    }
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = fe::ReadUpTo(file, kMaxZoneOutlineFileBytes + 1);
    if (bytes.size() > kMaxZoneOutlineFileBytes) {
        return {};
    }
    // The file holds digits, commas and "KEI" only.
    return ParseZoneOutlines(QString::fromLatin1(bytes));
}

namespace {

// The even-odd rule over consecutive point pairs of the outline.
bool OutlineHolds(const ZoneOutline& outline, const Point2& point)
{
    int crossings = 0;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Point2& a = outline[i];
        const Point2& b = outline[i + 1];
        // The half-open span counts a vertex shared by two edges once. A horizontal edge never
        // spans, so the division below never divides by zero.
        const bool spans = (point.y >= a.y && point.y < b.y) || (point.y < a.y && point.y >= b.y);
        if (spans && point.x < (point.y - a.y) / (b.y - a.y) * (b.x - a.x) + a.x) {
            ++crossings;
        }
    }
    return crossings % 2 == 1;
}

}  // namespace

int ZoneAtPoint(const std::vector<ZoneOutline>& outlines, const Point2& point)
{
    for (size_t k = 0; k < outlines.size(); ++k) {
        if (OutlineHolds(outlines[k], point)) {
            // The first outline that holds the point wins, so outline order decides overlaps.
            return static_cast<int>(k) + 1;
        }
    }
    return 0;
}

Point2 ZoneMapPoint(const fe::geo::GeoPoint& point)
{
    // For example, longitude 122.5 and latitude 20 map to (10, 490).
    return Point2((point.longitude - 122.5) * 14.0 + 10.0, 500.0 - ((point.latitude - 20.0) * 18.0 + 10.0));
}

bool ZoneAreaHolds(const std::vector<ZoneOutline>& outlines, int zone, const fe::geo::GeoPoint& point)
{
    return zone >= 1 && zone <= static_cast<int>(outlines.size()) &&
           OutlineHolds(outlines[static_cast<size_t>(zone - 1)], ZoneMapPoint(point));
}
