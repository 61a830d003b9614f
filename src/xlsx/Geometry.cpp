/*
 * Turns a sheet's stored measures into layout sizes. ColumnPixels and RowPoints give each column's
 * pixels and each row's points, with hidden ones 0. AnchorAt walks those sizes in EMU to place a
 * drawing object on a cell. PrintRange finds the area to print, and FitScale sums that area's
 * widths and the heights of each run of rows between breaks, in millimetres, to find the largest
 * scale that fits the paper.
 */
#include "xlsx/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace xlsx {
namespace {

struct PaperMm
{
    int code;
    double width, height;
};

// Paper sizes by their page-setup code, portrait, in millimetres.
constexpr PaperMm kPapers[] = {{1, 215.9, 279.4}, {5, 215.9, 355.6}, {8, 297, 420}, {9, 210, 297},
                               {11, 148, 210},    {12, 257, 364},    {13, 182, 257}};

double PixelsToMm(double px)
{
    return px / 96.0 * 25.4;
}

// A viewer that lacks the workbook's Japanese face measures column widths with a substitute whose
// digits are up to a fifth wider; the fitted scale leaves that room so that no page is split across
// two sheets of paper there.
constexpr double kFitWidthRoom = 1.2;

}  // namespace

// 10 characters are stored as (80 + 5) / 8 = 10.625; 8.43 gives 72.44 / 8 · 256 = 2318.08, cut to
// 2318 / 256 ≈ 9.0547. A width of 0 or less is stored as 0.
double StoredColumnWidth(double characters)
{
    if (characters <= 0)
        return 0;
    return std::trunc((characters * kDigitWidth + 5) / kDigitWidth * 256) / 256;
}

int ColumnPixels(const Sheet& sheet, int column)
{
    const auto it = sheet.cols.find(column);
    // Hidden wins over any width; a stored width comes next, then the sheet's default width, then
    // the base width.
    if (it != sheet.cols.end() && it->second.hidden)
        return 0;
    if (it != sheet.cols.end() && it->second.width > 0)
        return static_cast<int>(std::lround(it->second.width * kDigitWidth));
    if (sheet.defaultColWidth > 0)
        return static_cast<int>(std::lround(sheet.defaultColWidth * kDigitWidth));
    const int raw = sheet.baseColWidth * kDigitWidth + 5;
    return (raw + 7) / 8 * 8;
}

double RowPoints(const Sheet& sheet, int row)
{
    const auto it = sheet.rows.find(row);
    if (it != sheet.rows.end()) {
        if (it->second.hidden)
            return 0;
        if (it->second.height > 0)
            return it->second.height;
    }
    return sheet.defaultRowHeight > 0 ? sheet.defaultRowHeight : 15;
}

Anchor AnchorAt(const Sheet& sheet, int row, int column, std::int64_t x, std::int64_t y, std::int64_t cx,
                std::int64_t cy)
{
    const auto colEmu = [&](int c) { return ColumnPixels(sheet, c) * kEmuPerPixel; };
    const auto rowEmu = [&](int r) {
        return static_cast<std::int64_t>(std::llround(RowPoints(sheet, r) * kEmuPerPoint));
    };
    // Moves the index until offset lies within one cell: a negative offset steps back, adding each
    // earlier cell's size, and is clamped to 0 at index 1; then whole cells are subtracted,
    // passing over 0-size hidden ones. With 72-pixel columns (685800 EMU), x = 700000 from column
    // 1 ends in column 2 at 14200.
    const auto walk = [](int& index, std::int64_t& offset, int limit, const auto& size) {
        while (offset < 0) {
            if (index == 1) {
                offset = 0;
                break;
            }
            --index;
            offset += size(index);
        }
        while (index < limit) {
            const std::int64_t s = size(index);
            if (offset < s || s < 0)
                break;
            offset -= s;
            ++index;
        }
    };
    walk(column, x, kMaxColumn, colEmu);
    walk(row, y, kMaxRow, rowEmu);
    return Anchor{column - 1, row - 1, x, y, std::max<std::int64_t>(cx, 0), std::max<std::int64_t>(cy, 0)};
}

CellRange PrintRange(const Sheet& sheet)
{
    // Only the first range of a Print_Area name is tried, its $ signs removed; one that fails to
    // parse or covers whole rows is passed over, and with none left the used area is taken.
    for (const LocalName& name : sheet.names) {
        CellRange range;
        if (name.name == "_xlnm.Print_Area" && !name.ranges.empty()) {
            std::string text = name.ranges.front();
            text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
            if (ParseReference(text, range) && !range.wholeRow)
                return range;
        }
    }
    // The used area runs from A1 to the largest row and column among cells, merge ends, rows with
    // properties and drawings' top-left cells; an empty sheet gives A1.
    CellRange used{1, 1, 1, 1, false};
    for (const auto& [key, cell] : sheet.cells) {
        used.r1 = std::max(used.r1, key.first);
        used.c1 = std::max(used.c1, key.second);
    }
    for (const CellRange& m : sheet.merges) {
        used.r1 = std::max(used.r1, m.r1);
        used.c1 = std::max(used.c1, m.c1);
    }
    if (!sheet.rows.empty())
        used.r1 = std::max(used.r1, sheet.rows.rbegin()->first);
    for (const DrawingObject& d : sheet.drawings) {
        used.r1 = std::max(used.r1, d.anchor.row + 1);
        used.c1 = std::max(used.c1, d.anchor.col + 1);
    }
    return used;
}

int FitScale(const Sheet& sheet, int maxScale, const std::vector<int>& breaks)
{
    return FitScale(sheet, maxScale, breaks, PrintRange(sheet));
}

int FitScale(const Sheet& sheet, int maxScale, const std::vector<int>& breaks, const CellRange& area)
{
    const auto get = [&](const char* key, int fallback) {
        const auto it = sheet.pageSetup.find(key);
        return it == sheet.pageSetup.end() ? fallback : std::atoi(it->second.c_str());
    };
    // A missing or unlisted paperSize keeps entry 3, whose code 9 is the same default.
    const int code = get("paperSize", 9);
    PaperMm paper = kPapers[3];
    for (const PaperMm& p : kPapers) {
        if (p.code == code)
            paper = p;
    }
    const auto orientation = sheet.pageSetup.find("orientation");
    if (orientation != sheet.pageSetup.end() && orientation->second == "landscape")
        std::swap(paper.width, paper.height);
    const double printWidth = paper.width - (sheet.margins[0] + sheet.margins[1]) * 25.4;
    const double printHeight = paper.height - (sheet.margins[2] + sheet.margins[3]) * 25.4;

    double widthPx = 0;
    for (int c = area.c0; c <= area.c1; ++c)
        widthPx += ColumnPixels(sheet, c);
    double scale = maxScale;
    // Columns totalling 800 pixels count as 960, that is 254 mm; on 190 mm of printable width the
    // bound is 100 · 190 / 254 ≈ 74.8.
    if (widthPx > 0)
        scale = std::min(scale, 100 * printWidth / PixelsToMm(widthPx * kFitWidthRoom));
    // Pages after the first also carry the title rows.
    double titles = 0;
    for (int r = sheet.titleFirst; r > 0 && r <= sheet.titleLast; ++r)
        titles += RowPoints(sheet, r) / 72.0 * 25.4;
    double segment = 0;
    // breaks must be sorted ascending; those before the area's first row are skipped.
    auto nextBreak = std::lower_bound(breaks.begin(), breaks.end(), area.r0);
    for (int r = area.r0; r <= area.r1; ++r) {
        segment += RowPoints(sheet, r) / 72.0 * 25.4;
        if (r == area.r1 || (nextBreak != breaks.end() && *nextBreak == r)) {
            if (segment > 0)
                scale = std::min(scale, 100 * printHeight / segment);
            // The next page starts with the title rows' height only when the break falls after
            // them.
            segment = r > sheet.titleLast ? titles : 0;
            if (nextBreak != breaks.end() && *nextBreak == r)
                ++nextBreak;
        }
    }
    // Clamped while still a double: margins wider than the paper give a negative scale, and a sheet
    // without height none at all.
    const double fitted = std::floor(scale + 1e-9);
    return fitted >= 10 ? static_cast<int>(std::min(fitted, 400.0)) : 10;
}

}  // namespace xlsx
