// Writing the workbook package.
#include <algorithm>
#include <string_view>
#include <ctime>
#include <pugixml.hpp>

#include "xlsx/Book.h"
#include "xlsx/Geometry.h"
#include "xlsx/XmlText.h"

namespace xlsx {
namespace {

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kRelType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// Each part's text is moved into one shared, read-only string, so the part can hold it without
// another copy being made here.
std::shared_ptr<const std::string> Data(std::string text)
{
    return std::make_shared<const std::string>(std::move(text));
}

// A relationships part, written as its relationships are added.
struct Relationships
{
    std::string xml = std::string(kXmlHead) +
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    int count = 0;
    // Ids are numbered from 1 in the order of adding: the first Add gives "rId1", the third
    // "rId3". The type is appended to the common kRelType prefix as it stands.
    std::string Add(std::string_view type, std::string_view target)
    {
        xml += "<Relationship Id=\"rId";
        AppendNumber(xml, ++count);
        xml += "\" Type=\"";
        xml += kRelType;
        xml += type;
        xml += "\" Target=\"";
        AppendEscaped(xml, target, true);
        xml += "\"/>";
        return "rId" + std::to_string(count);
    }
    // The finished part; the relationships are given up to it.
    std::string Text()
    {
        // Call Text once and last: it moves xml out, so a later Add or Text would work on the
        // moved-from string.
        xml += "</Relationships>";
        return std::move(xml);
    }
};

std::string ContentType(const std::string& extension)
{
    // The content type is built from the extension as given, so "png" gives "image/png".
    if (extension == "jpeg")
        return "image/jpeg";
    return "image/" + extension;
}

// Wraps the name in single quotes and doubles each quote inside, as sheet references need: Q1's
// becomes 'Q1''s'.
std::string QuotedSheetName(const std::string& name)
{
    std::string out = "'";
    for (const char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// The sheet's views with the tab selection and the active cell set for the output.
std::string SheetViewsXml(const Sheet& sheet, bool first)
{
    pugi::xml_document doc;
    const std::string& raw = sheet.raw.count("sheetViews") ? sheet.raw.at("sheetViews") : std::string();
    // A missing, unparseable or view-less raw sheetViews is replaced by one default view with
    // workbookViewId 0, so every sheet gets at least one view.
    if (raw.empty() || !doc.load_string(raw.c_str()) || !doc.child("sheetViews").child("sheetView")) {
        doc.reset();
        doc.append_child("sheetViews").append_child("sheetView").append_attribute("workbookViewId") = 0;
    }
    // tabSelected is taken off every view and put back, as the first attribute, only on the first
    // sheet's views.
    for (pugi::xml_node view : doc.child("sheetViews").children("sheetView")) {
        view.remove_attribute("tabSelected");
        if (first)
            view.prepend_attribute("tabSelected") = 1;
        // Views that have a pane keep their selections. Otherwise all selections and topLeftCell
        // go, and one selection on defaultCell is put first, making it the active cell.
        if (!sheet.defaultCell.empty() && !view.child("pane")) {
            while (pugi::xml_node s = view.child("selection"))
                view.remove_child(s);
            view.remove_attribute("topLeftCell");
            pugi::xml_node selection = view.prepend_child("selection");
            selection.append_attribute("activeCell") = sheet.defaultCell.c_str();
            selection.append_attribute("sqref") = sheet.defaultCell.c_str();
        }
    }
    return NodeText(doc.child("sheetViews"));
}

std::string SheetPrXml(const Sheet& sheet)
{
    // With no stored sheetPr nothing is written; without a fitted scale the stored text goes out
    // unchanged.
    const auto it = sheet.raw.find("sheetPr");
    if (it == sheet.raw.end())
        return {};
    if (sheet.maxScale <= 0)
        return it->second;
    // A fitted scale is written, so "fit to pages" must be off or the scale would be ignored.
    pugi::xml_document doc;
    // Stored text that does not parse is dropped, so no sheetPr element is written.
    if (!doc.load_string(it->second.c_str()))
        return {};
    if (pugi::xml_node pr = doc.first_child().child("pageSetUpPr"))
        pr.remove_attribute("fitToPage");
    return NodeText(doc.first_child());
}

// Appends "B3" for row 3, column 2.
void AppendCellName(std::string& out, int row, int column)
{
    // Columns become letters in bijective base 26, lowest letter first: column 28 gives 27 % 26 =
    // 1, 'B', then column 27 / 26 = 1 gives 'A', and the reversed letters read "AB". Column 0 or
    // less gives no letters.
    char letters[8];
    int count = 0;
    for (; column > 0 && count < 8; column = (column - 1) / 26)
        letters[count++] = static_cast<char>('A' + (column - 1) % 26);
    while (count > 0)
        out += letters[--count];
    AppendNumber(out, row);
}

// A sheet of many cells is written cell by cell straight into its text: no piece of it is made apart
// and copied in.
void AppendCell(std::string& out, int row, int column, const Cell& cell, int styleCount)
{
    out += "<c r=\"";
    AppendCellName(out, row, column);
    out += '"';
    // Style 0 is left out as the default, and an index at or past the style count is dropped, so
    // the cell falls back to the default style.
    if (cell.style > 0 && cell.style < styleCount) {
        out += " s=\"";
        AppendNumber(out, cell.style);
        out += '"';
    }
    const auto formula = [&] {
        if (!cell.formula.empty()) {
            out += "<f>";
            AppendEscaped(out, cell.formula);
            out += "</f>";
        }
    };
    const auto value = [&](const std::string& v) {
        out += "<v>";
        AppendEscaped(out, v);
        out += "</v>";
    };
    switch (cell.type) {
        case CellType::Empty:
            out += "/>";
            return;
        case CellType::Number:
            out += ">";
            formula();
            // A number cell may carry a formula with no cached value, or neither, in which case it
            // is written as an empty c element.
            if (!cell.value.empty())
                value(cell.value);
            break;
        case CellType::Shared:
            out += " t=\"s\"><v>";
            AppendNumber(out, cell.shared);
            out += "</v>";
            break;
        case CellType::Text:
            // Text is written inline, so it needs no shared-strings entry; xml:space="preserve" is
            // added when NeedsPreserve asks for it.
            out += NeedsPreserve(cell.value) ? " t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                             : " t=\"inlineStr\"><is><t>";
            AppendEscaped(out, cell.value);
            out += "</t></is>";
            break;
        case CellType::Bool:
            out += " t=\"b\">";
            value(cell.value);
            break;
        case CellType::Error:
            out += " t=\"e\">";
            value(cell.value);
            break;
        case CellType::FormulaText:
            out += " t=\"str\">";
            formula();
            value(cell.value);
            break;
    }
    out += "</c>";
}

void AppendRowOpen(std::string& out, int row, const RowProps* props)
{
    out += "<row r=\"";
    AppendNumber(out, row);
    out += '"';
    if (props) {
        if (props->height > 0) {
            out += " ht=\"";
            out += NumberText(props->height);
            out += props->customHeight ? "\" customHeight=\"1\"" : "\"";
        }
        if (props->hidden)
            out += " hidden=\"1\"";
        // A style below 0 means none, while 0 is a real index; customFormat goes with s so the
        // row's style applies to the row.
        if (props->style >= 0) {
            out += " s=\"";
            AppendNumber(out, props->style);
            out += "\" customFormat=\"1\"";
        }
    }
    out += ">";
}

std::string ColsXml(const Sheet& sheet)
{
    std::string out;
    // cols is ordered by column, so runs of adjacent columns whose properties equal the run's
    // first go out as one col: columns 2, 3 and 4 alike, then 6, give min 2 max 4 and min 6 max 6.
    for (auto it = sheet.cols.begin(); it != sheet.cols.end();) {
        auto last = it;
        while (std::next(last) != sheet.cols.end() && std::next(last)->first == last->first + 1 &&
               std::next(last)->second == it->second)
            ++last;
        const ColProps& p = it->second;
        out += "<col min=\"" + std::to_string(it->first) + "\" max=\"" + std::to_string(last->first) +
               "\" width=\"" + NumberText(p.width > 0 ? p.width : 9) + "\"";
        if (p.style >= 0)
            out += " style=\"" + std::to_string(p.style) + "\"";
        if (p.hidden)
            out += " hidden=\"1\"";
        if (p.customWidth)
            out += " customWidth=\"1\"";
        out += "/>";
        it = std::next(last);
    }
    return out.empty() ? out : "<cols>" + out + "</cols>";
}

}  // namespace

std::string Book::SheetXml(const Sheet& sheet, int index, const std::string& drawingRel) const
{
    // Elements are appended in the order the SpreadsheetML schema fixes for a worksheet; stored
    // raw pieces are dropped in verbatim at their places in that order.
    std::string out =
        std::string(kXmlHead) + "<worksheet xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\"";
    // Extra namespace declarations of the stored root are copied, except the two written above,
    // which would otherwise appear twice.
    for (const auto& [name, value] : sheet.rootNamespaces) {
        if (name != "xmlns" && name != "xmlns:r")
            out += " " + name + "=\"" + Escaped(value, true) + "\"";
    }
    out += ">";
    const auto raw = [&](const char* name) {
        const auto it = sheet.raw.find(name);
        if (it != sheet.raw.end())
            out += it->second;
    };
    out += SheetPrXml(sheet);
    const CellRange used = PrintRange(sheet);
    // The dimension always starts at row 1, column 1 and ends at the print range's last row and
    // column, each at least 1.
    out +=
        "<dimension ref=\"" + RangeName(CellRange{1, 1, std::max(used.r1, 1), std::max(used.c1, 1)}) + "\"/>";
    // Index 0 marks the first sheet's tab selected, matching activeTab 0 in WorkbookXml.
    out += SheetViewsXml(sheet, index == 0);
    if (sheet.raw.count("sheetFormatPr"))
        raw("sheetFormatPr");
    else
        out += "<sheetFormatPr baseColWidth=\"8\" defaultRowHeight=\"" + NumberText(sheet.defaultRowHeight) +
               "\"/>";
    out += ColsXml(sheet);

    // Some 30 characters a cell: the text is laid out once, not grown again and again.
    out.reserve(out.size() + sheet.cells.size() * 32 + sheet.rows.size() * 48 + 4096);
    out += "<sheetData>";
    auto cell = sheet.cells.begin();
    auto row = sheet.rows.begin();
    // Walks the two ordered maps together: cells keyed by (row, column), rows keyed by row. Each
    // step writes the smallest row that has cells or properties, kMaxRow + 1 standing for an
    // exhausted map. Cells in rows 2 and 5 with properties for row 3 give rows 2, 3 and 5; rows
    // with neither are left out.
    while (cell != sheet.cells.end() || row != sheet.rows.end()) {
        const int r = std::min(cell != sheet.cells.end() ? cell->first.first : kMaxRow + 1,
                               row != sheet.rows.end() ? row->first : kMaxRow + 1);
        const bool hasProps = row != sheet.rows.end() && row->first == r;
        AppendRowOpen(out, r, hasProps ? &row->second : nullptr);
        // The cells of row r come in column order, as the key sorts by row first.
        for (; cell != sheet.cells.end() && cell->first.first == r; ++cell)
            AppendCell(out, r, cell->first.second, cell->second, m_styles.XfCount());
        out += "</row>";
        if (hasProps)
            ++row;
    }
    out += "</sheetData>";
    raw("sheetProtection");
    if (!sheet.merges.empty()) {
        out += "<mergeCells count=\"" + std::to_string(sheet.merges.size()) + "\">";
        for (const CellRange& m : sheet.merges)
            out += "<mergeCell ref=\"" + RangeName(m) + "\"/>";
        out += "</mergeCells>";
    }
    raw("phoneticPr");
    raw("conditionalFormatting");
    raw("dataValidations");
    raw("printOptions");
    // margins holds left, right, top, bottom, header and footer in that order, in inches as
    // FitScale also takes them.
    const double* m = sheet.margins;
    out += "<pageMargins left=\"" + NumberText(m[0]) + "\" right=\"" + NumberText(m[1]) + "\" top=\"" +
           NumberText(m[2]) + "\" bottom=\"" + NumberText(m[3]) + "\" header=\"" + NumberText(m[4]) +
           "\" footer=\"" + NumberText(m[5]) + "\"/>";
    const std::vector<int> breaks = BreakRows(sheet);
    // A copy, so the fitted scale replaces any stored scale in the output without changing the
    // sheet.
    std::map<std::string, std::string> setup = sheet.pageSetup;
    if (sheet.maxScale > 0)
        setup["scale"] = std::to_string(FitScale(sheet, sheet.maxScale, breaks, used));
    if (!setup.empty()) {
        out += "<pageSetup";
        for (const auto& [name, value] : setup)
            out += " " + name + "=\"" + Escaped(value, true) + "\"";
        out += "/>";
    }
    raw("headerFooter");
    if (!breaks.empty()) {
        out += "<rowBreaks count=\"" + std::to_string(breaks.size()) + "\" manualBreakCount=\"" +
               std::to_string(breaks.size()) + "\">";
        for (const int b : breaks)
            out += "<brk id=\"" + std::to_string(b) + "\" max=\"16383\" man=\"1\"/>";
        out += "</rowBreaks>";
    }
    raw("colBreaks");
    raw("ignoredErrors");
    // drawingRel is the id BuildPackage gave the drawing in the sheet's own relationships part;
    // empty means no drawing.
    if (!drawingRel.empty())
        out += "<drawing r:id=\"" + drawingRel + "\"/>";
    out += "</worksheet>";
    return out;
}

std::string Book::WorkbookXml() const
{
    std::string out =
        std::string(kXmlHead) + "<workbook xmlns=\"" + kMainNs + "\" xmlns:r=\"" + kRelNs + "\">";
    // The stored workbookPr text goes in verbatim; without one an empty element is written.
    out += m_workbookPr.empty() ? "<workbookPr/>" : m_workbookPr;
    out += "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    std::string names;
    // Sheet i gets sheetId i + 1 and r:id rId(i + 1), which holds because BuildPackage adds the
    // worksheet relationships first and in sheet order.
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const Sheet& sheet = *m_sheets[i];
        out += "<sheet name=\"" + Escaped(sheet.name, true) + "\" sheetId=\"" + std::to_string(i + 1) +
               "\" r:id=\"rId" + std::to_string(i + 1) + "\"/>";
        // Each local name becomes one definedName, its ranges prefixed with the quoted sheet name
        // and joined by commas: A1:B2 and D1 on sheet Data give 'Data'!A1:B2,'Data'!D1. Names
        // without ranges are skipped.
        for (const LocalName& name : sheet.names) {
            std::string formula;
            for (const std::string& range : name.ranges) {
                if (!formula.empty())
                    formula += ',';
                formula += QuotedSheetName(sheet.name);
                formula += '!';
                formula += range;
            }
            if (formula.empty())
                continue;
            names += "<definedName name=\"" + Escaped(name.name, true) + "\" localSheetId=\"" +
                     std::to_string(i) + "\">" + Escaped(formula) + "</definedName>";
        }
    }
    out += "</sheets>";
    if (!names.empty())
        out += "<definedNames>" + names + "</definedNames>";
    out += "</workbook>";
    return out;
}

bool Book::BuildPackage(std::vector<PackagePart>& parts)
{
    // The content types are gathered while the parts are made and put first in the list once
    // complete.
    std::string types = std::string(kXmlHead) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/"
                        "vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    std::vector<std::string> extensions;
    for (const Media& media : m_media) {
        if (std::find(extensions.begin(), extensions.end(), media.extension) == extensions.end())
            extensions.push_back(media.extension);
    }
    for (const std::string& extension : extensions)
        types += "<Default Extension=\"" + extension + "\" ContentType=\"" + ContentType(extension) + "\"/>";
    const auto override = [&](const std::string& part, const std::string& type) {
        types += "<Override PartName=\"/" + part + "\" ContentType=\"" + type + "\"/>";
    };
    const std::string sml = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    override("xl/workbook.xml", sml + "sheet.main+xml");

    Relationships bookRels;
    // Drawings are numbered over the sheets that have them: drawings on sheets 1 and 3 become
    // drawing1 and drawing2, while their rels parts keep the sheet numbers.
    int drawingCount = 0;
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const Sheet& sheet = *m_sheets[i];
        const std::string sheetPart = "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml";
        // Worksheet relationships are added before any other, so sheet i gets rId(i + 1) as
        // WorkbookXml assumes.
        bookRels.Add("worksheet", "worksheets/sheet" + std::to_string(i + 1) + ".xml");
        override(sheetPart, sml + "worksheet+xml");
        std::string drawingRel;
        if (!sheet.drawings.empty()) {
            const std::string n = std::to_string(++drawingCount);
            // The sheet's own relationships hold only the drawing, so drawingRel is always rId1.
            Relationships sheetRels;
            drawingRel = sheetRels.Add("drawing", "../drawings/drawing" + n + ".xml");
            parts.push_back(
                {"xl/worksheets/_rels/sheet" + std::to_string(i + 1) + ".xml.rels", Data(sheetRels.Text())});
            // Each entry DrawingXml puts in mediaOfRel is an index into m_media; the loop below
            // adds one image relationship per entry, in order, so the k-th entry gets rId k.
            std::vector<int> mediaOfRel;
            parts.push_back({"xl/drawings/drawing" + n + ".xml", Data(DrawingXml(sheet, mediaOfRel))});
            // Large parts are deflated while the next ones are made.
            StartDeflate(parts.back());
            override("xl/drawings/drawing" + n + ".xml",
                     "application/vnd.openxmlformats-officedocument.drawing+xml");
            Relationships drawingRels;
            drawingRels.xml.reserve(drawingRels.xml.size() + mediaOfRel.size() * 160);
            std::string target;
            for (const int media : mediaOfRel) {
                target = "../media/image";
                AppendNumber(target, media + 1);
                target += '.';
                target += m_media[media].extension;
                drawingRels.Add("image", target);
            }
            parts.push_back({"xl/drawings/_rels/drawing" + n + ".xml.rels", Data(drawingRels.Text())});
            StartDeflate(parts.back());
        }
        parts.push_back({sheetPart, Data(SheetXml(sheet, static_cast<int>(i), drawingRel))});
        StartDeflate(parts.back());
    }
    bookRels.Add("styles", "styles.xml");
    override("xl/styles.xml", sml + "styles+xml");
    parts.push_back({"xl/styles.xml", Data(m_styles.Serialize())});
    if (m_strings.Count() > 0) {
        // Shared-string cells are counted over all sheets and handed to Serialize; the part is
        // written only when there are strings.
        int references = 0;
        for (const auto& sheet : m_sheets) {
            for (const auto& [key, cell] : sheet->cells)
                references += cell.type == CellType::Shared;
        }
        bookRels.Add("sharedStrings", "sharedStrings.xml");
        override("xl/sharedStrings.xml", sml + "sharedStrings+xml");
        parts.push_back({"xl/sharedStrings.xml", Data(m_strings.Serialize(references))});
    }
    if (!m_theme.empty()) {
        bookRels.Add("theme", "theme/theme1.xml");
        override("xl/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml");
        parts.push_back({"xl/theme/theme1.xml", Data(m_theme)});
    }
    for (std::size_t i = 0; i < m_media.size(); ++i)
        parts.push_back(
            {"xl/media/image" + std::to_string(i + 1) + "." + m_media[i].extension, m_media[i].bytes, false});
    parts.push_back({"xl/workbook.xml", Data(WorkbookXml())});
    parts.push_back({"xl/_rels/workbook.xml.rels", Data(bookRels.Text())});

    // Created and modified both get the time of writing in UTC, in the W3CDTF form ending in Z
    // that xsi:type names.
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    parts.push_back(
        {"docProps/core.xml",
         Data(std::string(kXmlHead) +
              "<cp:coreProperties "
              "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dcterms:created "
              "xsi:type=\"dcterms:W3CDTF\">" +
              stamp + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + stamp +
              "</dcterms:modified></cp:coreProperties>")});
    override("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
    // officeDocument is added first so it gets rId1; core properties are appended by hand as rId2
    // because their type lies outside the kRelType prefix. count is not raised for it, so no Add
    // may follow.
    Relationships rootRels;
    rootRels.Add("officeDocument", "xl/workbook.xml");
    rootRels.xml +=
        "<Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/>";
    parts.push_back({"_rels/.rels", Data(rootRels.Text())});
    types += "</Types>";
    parts.insert(parts.begin(), PackagePart{"[Content_Types].xml", Data(types)});
    return true;
}

// Returns 1 when written, 0 when Started says no or the owner stopped the write, and Fail's value
// otherwise; the second argument is ignored.
int Book::OutFile(const std::string& path, int)
{
    m_systemError = 0;
    m_outChecks.stopped = false;
    if (!Started(false))
        return 0;
    if (m_sheets.empty())
        return Fail(60, "the workbook has no sheets");
    // Each sheet's open page block is closed first: a block still of height 0 takes its touched
    // value, at least 1.
    for (auto& sheet : m_sheets) {
        if (sheet->blockOpen) {
            PageBlock& block = sheet->blocks.back();
            if (block.height == 0)
                block.height = std::max(block.touched, 1);
            sheet->blockOpen = false;
        }
        ClearLeftoverPlaceholders(*sheet);
    }
    std::vector<PackagePart> parts;
    std::string error;
    if (!BuildPackage(parts))
        return Fail(61, "cannot write " + path);
    if (!WritePackage(path, parts, error, &m_systemError, &m_outChecks))
        return m_outChecks.stopped ? 0 : Fail(61, error.empty() ? "cannot write " + path : error);
    return 1;
}

}  // namespace xlsx
