// Choosing cells, putting values and changing cell formats.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "xlsx/Book.h"
#include "xlsx/Geometry.h"
#include "xlsx/XmlText.h"

namespace xlsx {
namespace {

// A choice larger than this changes only the cells that exist, so that a whole-sheet range cannot
// fill memory.
constexpr long long kMaxCreatedCells = 1'000'000;

// The order a border element keeps its children in, as the spreadsheet styles schema lays them
// out; OrderedChild gets it with each side that AttrPutBox finds or makes.
const std::vector<const char*> kBorderOrder = {"start",  "left",     "end",      "right",     "top",
                                               "bottom", "diagonal", "vertical", "horizontal"};
// Inside a patternFill the foreground colour comes before the background colour.
const std::vector<const char*> kFillOrder = {"fgColor", "bgColor"};

// "FFRRGGBB" for a colour given as 0x00BBGGRR; an OLE system colour (high bit set) stands for the
// window-text colour, black.
std::string Argb(std::uint32_t colour)
{
    if (colour & 0x80000000u)
        return "FF000000";
    // The bytes are swapped from 0x00BBGGRR into RRGGBB behind an opaque FF alpha: 0x00336699
    // gives R 0x99, G 0x66, B 0x33, so "FF996633".
    char text[16];
    std::snprintf(text, sizeof text, "FF%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

// Any old child of that name is dropped first, so none of its other attributes stays beside the
// new rgb; the fresh child goes at the end of the parent.
void SetColour(pugi::xml_node parent, const char* name, std::uint32_t colour)
{
    pugi::xml_node node = parent.child(name);
    if (node)
        parent.remove_child(node);
    node = parent.append_child(name);
    node.append_attribute("rgb") = Argb(colour).c_str();
}

// Finds or makes the child and sets its val. The attribute is appended first because pugixml
// ignores a value assigned through an attribute handle that does not exist.
void SetVal(pugi::xml_node parent, const char* name, const std::string& value)
{
    pugi::xml_node node = parent.child(name);
    if (!node)
        node = parent.append_child(name);
    if (!node.attribute("val"))
        node.append_attribute("val");
    node.attribute("val") = value.c_str();
}

// A flag element such as <b/> counts by being there, so it is removed and, when on, appended again
// empty.
void SetFlag(pugi::xml_node parent, const char* name, bool on)
{
    if (pugi::xml_node node = parent.child(name))
        parent.remove_child(node);
    if (on)
        parent.append_child(name);
}

// An empty value removes the attribute and leaves the reader's default; the general horizontal
// position, bottom alignment and a turn of 0 are written this way.
void SetAttribute(pugi::xml_node node, const char* name, const std::string& value)
{
    if (value.empty()) {
        node.remove_attribute(name);
        return;
    }
    if (!node.attribute(name))
        node.append_attribute(name);
    node.attribute(name) = value.c_str();
}

// Only the top byte of the kind is read: 0x2000000 >> 24 is 2, medium. A top byte of 0, or 7 and
// above, gives "", which draws no line.
const char* BorderStyle(std::uint32_t kind)
{
    switch (kind >> 24) {
        case 1:
            return "thin";
        case 2:
            return "medium";
        case 3:
            return "thick";
        case 4:
            return "dashed";
        case 5:
            return "dotted";
        case 6:
            return "double";
        default:
            return "";
    }
}

}  // namespace

// Shared strings are looked up in the table, and inline text and formula results give their value.
// Numbers and empty cells give the static empty string, so a text search never matches them.
const std::string& Book::CellText(const xlsx::Cell& cell) const
{
    static const std::string empty;
    if (cell.type == CellType::Shared)
        return m_strings.Text(cell.shared);
    if (cell.type == CellType::Text || cell.type == CellType::FormulaText)
        return cell.value;
    return empty;
}

// Cell calls this only once Started(true) has passed. The cell map is ordered by (row, column), so
// the search starts at the open block's first row and the first hit is the leftmost cell of the
// topmost row that matches.
bool Book::FindText(const std::string& text, CellRange& found) const
{
    const Sheet* sheet = CurrentSheet();
    int first = 1, last = kMaxRow;
    // A block whose height is 0 or less is searched from its first row down to the sheet's last
    // row.
    if (sheet->blockOpen) {
        first = sheet->blocks.back().start;
        if (sheet->blocks.back().height > 0)
            last = first + sheet->blocks.back().height - 1;
    }
    for (auto it = sheet->cells.lower_bound({first, 0}); it != sheet->cells.end() && it->first.first <= last;
         ++it) {
        if (CellText(it->second) == text) {
            found = CellRange{it->first.first, it->first.second, it->first.first, it->first.second, false};
            return true;
        }
    }
    return false;
}

// While a block is open, the block's touched count rises to the number of its rows that reach the
// choice's last row; a block starting at row 41 and a choice ending at row 45 give 5. The count
// never falls.
void Book::Touch(const CellRange& range)
{
    Sheet* sheet = Current();
    if (sheet->blockOpen)
        sheet->blocks.back().touched =
            std::max(sheet->blocks.back().touched, range.r1 - sheet->blocks.back().start + 1);
}

// The choice is cleared first, so a failed call leaves no cell chosen and later puts fail with 42.
int Book::Cell(const std::string& reference)
{
    m_selected = false;
    if (!Started(true))
        return 0;
    CellRange range;
    // A text that parses as a reference ("B3", "96") is never looked up as cell text. Row turns
    // rows counted from the open block into sheet rows.
    if (ParseReference(reference, range)) {
        range.r0 = Row(range.r0);
        range.r1 = Row(range.r1);
        if (range.r1 > kMaxRow)
            return Fail(40, "the cell lies below the sheet's last row: " + reference);
    } else if (reference.empty() || !FindText(reference, range)) {
        return Fail(kErrorNoCellHoldsText, "no cell holds " + reference);
    }
    Touch(range);
    m_selection = range;
    m_selected = true;
    return 1;
}

// Puts write only the top-left cell of the choice, which is made when it is missing.
xlsx::Cell* Book::Target()
{
    if (!m_selected || !Current())
        return nullptr;
    auto& cells = Current()->cells;
    const std::pair key{m_selection.r0, m_selection.c0};
    // A sheet is mostly written row by row, left to right: a cell past the last one goes in at the end
    // without a search from the top.
    if (cells.empty() || cells.rbegin()->first < key)
        return &cells.emplace_hint(cells.end(), key, xlsx::Cell())->second;
    return &cells[key];
}

// Formula and old value are cleared so that the cell holds only the new text; the cell keeps its
// format.
int Book::PutValueString(const std::string& text)
{
    xlsx::Cell* cell = Target();
    if (!cell)
        return Fail(kErrorNoCellChosen, "no cell is chosen");
    const std::string clean = CleanCellText(text);
    cell->formula.clear();
    cell->value.clear();
    // A text that cleans to nothing leaves an empty cell, still marked written.
    if (clean.empty()) {
        cell->type = CellType::Empty;
    } else {
        cell->type = CellType::Shared;
        cell->shared = m_strings.Add(clean);
    }
    cell->written = true;
    return 1;
}

// Returns 0 without Fail, since this method is const. A merge counts only when its top-left corner
// is the chosen cell; then the widths of all its columns and the heights of all its rows are added
// up.
int Book::GetCellArea(CellArea& area) const
{
    const xlsx::Sheet* sheet = CurrentSheet();
    if (!m_selected || !sheet || m_selection.wholeRow)
        return 0;
    CellRange range{};
    range.r0 = range.r1 = m_selection.r0;
    range.c0 = range.c1 = m_selection.c0;
    for (const CellRange& merge : sheet->merges) {
        if (merge.r0 == range.r0 && merge.c0 == range.c0) {
            range = merge;
            break;
        }
    }
    area.widthPoints = 0;
    for (int c = range.c0; c <= range.c1; ++c)
        area.widthPoints += ColumnPixels(*sheet, c) * 72.0 / 96.0;
    area.heightPoints = 0;
    for (int r = range.r0; r <= range.r1; ++r)
        area.heightPoints += RowPoints(*sheet, r);
    const auto found = sheet->cells.find({m_selection.r0, m_selection.c0});
    // A cell not yet in the map reads as format 0.
    const int xf = found == sheet->cells.end() ? 0 : found->second.style;
    area.fontPoint = m_styles.FontPoint(xf);
    area.fontName = m_styles.FontName(xf);
    area.wraps = m_styles.Wraps(xf);
    return 1;
}

int Book::PutValueDouble(double value)
{
    // The value is checked before Target, so a rejected number makes no cell.
    if (!std::isfinite(value))
        return Fail(43, "a number that is not finite cannot be stored");
    xlsx::Cell* cell = Target();
    if (!cell)
        return Fail(kErrorNoCellChosen, "no cell is chosen");
    cell->type = CellType::Number;
    cell->value = NumberText(value);
    cell->formula.clear();
    cell->written = true;
    return 1;
}

int Book::PutValueLong(std::int32_t value)
{
    // Every 32-bit integer is exact in a double.
    return PutValueDouble(static_cast<double>(value));
}

int Book::PutColWidth(double characters)
{
    // The width goes to every column from c0 to c1 of the choice. A whole-row choice is refused.
    if (!m_selected || !Current() || m_selection.wholeRow)
        return Fail(kErrorNoCellChosen, "no column is chosen");
    if (!std::isfinite(characters) || characters < 0 || characters > 255)
        return Fail(44, "column width out of range");
    for (int c = m_selection.c0; c <= m_selection.c1; ++c) {
        ColProps& col = Current()->cols[c];
        col.width = StoredColumnWidth(characters);
        col.customWidth = true;
    }
    return 1;
}

int Book::PutRowHeight(double points)
{
    if (!m_selected || !Current())
        return Fail(kErrorNoCellChosen, "no row is chosen");
    // The height goes to every row of the choice, whole-row choices included.
    if (!std::isfinite(points) || points < 0 || points > 409)
        return Fail(45, "row height out of range");
    for (int r = m_selection.r0; r <= m_selection.r1; ++r) {
        RowProps& row = Current()->rows[r];
        row.height = points;
        row.customHeight = true;
    }
    return 1;
}

// Only the choice's first row counts: choosing row 10 stores a break after row 9. Row 1 has no row
// above it, so that call changes nothing yet still returns 1.
int Book::PutBreak(int on)
{
    if (!m_selected || !Current())
        return Fail(kErrorNoCellChosen, "no row is chosen");
    // A break before the chosen row ends the page after the row above it.
    if (m_selection.r0 > 1) {
        if (on)
            Current()->rowBreaks.insert(m_selection.r0 - 1);
        else
            Current()->rowBreaks.erase(m_selection.r0 - 1);
    }
    return 1;
}

// The area is worked out in long long so that a range of many rows and columns cannot overflow
// int. A whole-row choice, or one above the cap, only changes cells that already exist; a smaller
// one walks every cell of the choice and makes the missing ones that touches accepts.
template <typename Change, typename Touches>
int Book::ForEachCell(Change change, Touches touches)
{
    if (!m_selected || !Current())
        return Fail(kErrorNoCellChosen, "no cell is chosen");
    Sheet& sheet = *Current();
    const CellRange& s = m_selection;
    const long long area = static_cast<long long>(s.r1 - s.r0 + 1) * (s.c1 - s.c0 + 1);
    if (s.wholeRow || area > kMaxCreatedCells) {
        for (auto it = sheet.cells.lower_bound({s.r0, 0}); it != sheet.cells.end() && it->first.first <= s.r1;
             ++it) {
            if (s.Contains(it->first.first, it->first.second) && touches(it->first.first, it->first.second))
                it->second.style = change(it->second.style, it->first.first, it->first.second);
        }
        return 1;
    }
    // The cells of a row lie side by side in the map: each is found, or made, next to the one before
    // instead of being looked up from the top of a sheet of many cells.
    for (int r = s.r0; r <= s.r1; ++r) {
        auto at = sheet.cells.lower_bound({r, s.c0});
        for (int c = s.c0; c <= s.c1; ++c) {
            // Columns rise within a row, so the iterator only ever moves forward. It is moved
            // before the touches test, so a skipped column still leaves it at the right place for
            // the next one.
            while (at != sheet.cells.end() && at->first < std::pair{r, c})
                ++at;
            if (!touches(r, c))
                continue;
            if (at == sheet.cells.end() || at->first != std::pair{r, c})
                at = sheet.cells.emplace_hint(at, std::pair{r, c}, xlsx::Cell());
            at->second.style = change(at->second.style, r, c);
        }
    }
    return 1;
}

// Each old format index is mapped once: 500 cells sharing format 7 cause one change call, and they
// all get the same new index.
template <typename Change>
int Book::ForEachFormat(Change change)
{
    // The change depends on the cell's format alone: worked out once for each format of the choice.
    std::unordered_map<int, int> changed;
    return ForEachCell([&](int xf, int, int) {
        const auto [it, added] = changed.try_emplace(xf, 0);
        if (added)
            it->second = change(xf);
        return it->second;
    });
}

int Book::AttrPutFormat(const std::string& code)
{
    return ForEachFormat([&](int xf) { return m_styles.WithNumberFormat(xf, code); });
}

// Along with the edit, WithFont gets a text naming the change.
int Book::AttrPutFontName(const std::string& name)
{
    return ForEachFormat([&](int xf) {
        return m_styles.WithFont(xf, "name:" + name, [&](pugi::xml_node font) {
            SetVal(font, "name", name);
            // A theme font scheme would override the name.
            SetFlag(font, "scheme", false);
        });
    });
}

int Book::AttrPutFontPoint(double point)
{
    // The range is checked before any cell is touched or made.
    if (!std::isfinite(point) || point < 1 || point > 409)
        return Fail(46, "font size out of range");
    return ForEachFormat([&](int xf) {
        return m_styles.WithFont(xf, "sz:" + NumberText(point),
                                 [&](pugi::xml_node font) { SetVal(font, "sz", NumberText(point)); });
    });
}

int Book::AttrPutFontColor(std::uint32_t colour)
{
    return ForEachFormat([&](int xf) {
        return m_styles.WithFont(xf, "color:" + Argb(colour),
                                 [&](pugi::xml_node font) { SetColour(font, "color", colour); });
    });
}

int Book::AttrPutFontStyle(int style)
{
    return ForEachFormat([&](int xf) {
        return m_styles.WithFont(xf, "style:" + std::to_string(style), [&](pugi::xml_node font) {
            // Bit 1 sets or removes bold and bit 2 italic, so 3 gives both and 0 removes both.
            SetFlag(font, "b", style & 1);
            SetFlag(font, "i", style & 2);
        });
    });
}

int Book::AttrPutPattern(int pattern)
{
    static const char* const kinds[] = {"none", "solid", "gray125", "darkGray", "mediumGray", "lightGray"};
    // 0 to 5 pick a pattern; any other number gives solid.
    const char* kind = pattern >= 0 && pattern < 6 ? kinds[pattern] : "solid";
    return ForEachFormat([&](int xf) {
        return m_styles.WithFill(xf, std::string("pattern:") + kind, [&](pugi::xml_node fill) {
            pugi::xml_node p = OrderedChild(fill, "patternFill", {"patternFill"});
            SetAttribute(p, "patternType", kind);
        });
    });
}

int Book::AttrPutForeColor(std::uint32_t colour)
{
    return ForEachFormat([&](int xf) {
        return m_styles.WithFill(xf, "fg:" + Argb(colour), [&](pugi::xml_node fill) {
            pugi::xml_node p = OrderedChild(fill, "patternFill", {"patternFill"});
            // A foreground colour under a pattern of none or of no type becomes a solid pattern.
            // The old fgColor is replaced whole, ahead of any bgColor.
            if (std::string(p.attribute("patternType").value()).empty() ||
                std::string(p.attribute("patternType").value()) == "none")
                SetAttribute(p, "patternType", "solid");
            if (pugi::xml_node old = p.child("fgColor"))
                p.remove_child(old);
            OrderedChild(p, "fgColor", kFillOrder).append_attribute("rgb") = Argb(colour).c_str();
        });
    });
}

int Book::AttrPutBackColor(std::uint32_t colour)
{
    return ForEachFormat([&](int xf) {
        // Unlike the foreground colour, the pattern type is left as it is.
        return m_styles.WithFill(xf, "bg:" + Argb(colour), [&](pugi::xml_node fill) {
            pugi::xml_node p = OrderedChild(fill, "patternFill", {"patternFill"});
            if (pugi::xml_node old = p.child("bgColor"))
                p.remove_child(old);
            OrderedChild(p, "bgColor", kFillOrder).append_attribute("rgb") = Argb(colour).c_str();
        });
    });
}

int Book::AttrPutPosHorz(int code)
{
    static const char* const names[] = {"general", "left",    "center",          "right",
                                        "fill",    "justify", "centerContinuous"};
    // Codes 20 to 26 index the names from 20: 22 gives "center".
    if (code < 20 || code > 26)
        return Fail(47, "unknown horizontal position");
    const std::string name = names[code - 20];
    return ForEachFormat([&](int xf) {
        return m_styles.WithAlignment(xf, "h:" + name, [&](pugi::xml_node a) {
            SetAttribute(a, "horizontal", name == "general" ? "" : name);
        });
    });
}

int Book::AttrPutPosVert(int code)
{
    static const char* const names[] = {"top", "center", "bottom", "justify"};
    if (code < 1 || code > 4)
        return Fail(47, "unknown vertical position");
    const std::string name = names[code - 1];
    return ForEachFormat([&](int xf) {
        return m_styles.WithAlignment(xf, "v:" + name, [&](pugi::xml_node a) {
            SetAttribute(a, "vertical", name == "bottom" ? "" : name);
        });
    });
}

int Book::AttrPutPosTurn(int degrees)
{
    // Valid turns are -90 to 90, or 255 for vertical stacked text. A negative turn is stored as 90
    // - degrees: -30 becomes 120, -90 becomes 180.
    if (degrees < -90 || (degrees > 90 && degrees != 255))
        return Fail(47, "text rotation out of range");
    const int stored = degrees < 0 ? 90 - degrees : degrees;
    return ForEachFormat([&](int xf) {
        return m_styles.WithAlignment(xf, "rot:" + std::to_string(stored), [&](pugi::xml_node a) {
            SetAttribute(a, "textRotation", stored ? std::to_string(stored) : "");
        });
    });
}

int Book::AttrPutOverReturn(int on)
{
    return ForEachFormat([&](int xf) {
        // Turning wrapping off removes the attribute.
        return m_styles.WithAlignment(xf, on ? "wrap" : "nowrap",
                                      [&](pugi::xml_node a) { SetAttribute(a, "wrapText", on ? "1" : ""); });
    });
}

int Book::AttrPutJoint(int on)
{
    // Every merge that overlaps the choice is removed first, so merges never overlap. A single
    // cell, or on = 0, only unmerges.
    if (!m_selected || !Current() || m_selection.wholeRow)
        return Fail(kErrorNoCellChosen, "no cell range is chosen");
    const CellRange s = m_selection;
    auto& merges = Current()->merges;
    std::erase_if(merges, [&](const CellRange& m) {
        return m.r0 <= s.r1 && m.r1 >= s.r0 && m.c0 <= s.c1 && m.c1 >= s.c0;
    });
    if (on && (s.r0 != s.r1 || s.c0 != s.c1))
        merges.push_back(s);
    return 1;
}

// A missing choice is caught by ForEachCell, which fails with 42. Each cell's change is cached by
// its pair (format, edge set), and the key given to WithBorder ends with the four edge flags.
int Book::AttrPutBox(std::uint32_t kind, int inner, std::uint32_t colour)
{
    const std::string style = BorderStyle(kind);
    const std::string keyStart = "box:" + style + ":" + Argb(colour) + ":";
    const CellRange s = m_selection;
    // A box touches many cells of few formats and edge sets: each pair of them is worked out once.
    std::map<std::pair<int, int>, int> changed;
    // An outline gives the cells inside it no edge: they are left as they are, and none is made for them
    // (a box around a picture would otherwise fill the sheet with cells of no content).
    const auto onEdge = [&](int r, int c) {
        return inner || r == s.r0 || r == s.r1 || c == s.c0 || c == s.c1;
    };
    return ForEachCell(
        [&](int xf, int r, int c) {
            // In the order left, right, top, bottom, a side is drawn when the cell lies on that
            // edge of the choice, or everywhere when inner is set.
            const bool edges[4] = {c == s.c0 || inner, c == s.c1 || inner, r == s.r0 || inner,
                                   r == s.r1 || inner};
            // A top-right corner has right and top, so 0|2|4|0 = 6 and the key ends "0110". With
            // inner set, every cell gets 15.
            const int edgeSet = edges[0] | edges[1] << 1 | edges[2] << 2 | edges[3] << 3;
            const auto [done, added] = changed.try_emplace({xf, edgeSet}, 0);
            if (!added)
                return done->second;
            std::string key = keyStart;
            for (bool e : edges)
                key += e ? '1' : '0';
            return done->second = m_styles.WithBorder(xf, key, [&](pugi::xml_node border) {
                static const char* const sides[4] = {"left", "right", "top", "bottom"};
                for (int i = 0; i < 4; ++i) {
                    if (!edges[i])
                        continue;
                    pugi::xml_node side = OrderedChild(border, sides[i], kBorderOrder);
                    // The side's old children are cleared, so no earlier colour stays. With an
                    // empty style the attribute is removed and no colour is added, which erases
                    // that side; sides outside the edge set are left untouched.
                    while (side.first_child())
                        side.remove_child(side.first_child());
                    SetAttribute(side, "style", style);
                    if (!style.empty())
                        side.append_child("color").append_attribute("rgb") = Argb(colour).c_str();
                }
            });
        },
        onEdge);
}

}  // namespace xlsx
