/*
 * Keeps a workbook's style sheet as interned XML strings. Fonts, fills, borders and cell formats
 * each sit in a Table whose positions are the ids the other entries and cells refer to. Load reads
 * a template's styleSheet, or InitDefault builds a minimal one. The With methods derive a new cell
 * format by parsing an existing xf, editing it with pugixml and interning the result. Serialize
 * writes it all back in the format's element order. Const readers fill mutable caches of font
 * facts, so they also change state.
 */
#include "xlsx/Styles.h"

#include <algorithm>
#include <sstream>

#include "xlsx/XmlText.h"

namespace xlsx {
namespace {

// The order a font's children must stand in; WithFont rebuilds each edited font in this order and
// drops any child not named here.
const std::vector<const char*> kFontOrder = {"b",       "i",      "strike", "condense",  "extend",
                                             "outline", "shadow", "u",      "vertAlign", "sz",
                                             "color",   "name",   "family", "charset",   "scheme"};
// The xf children that come after alignment, so that OrderedChild puts alignment before protection
// and extLst.
const std::vector<const char*> kXfOrder = {"alignment", "protection", "extLst"};

// Number formats every spreadsheet program knows by id.
const std::map<std::string, int>& BuiltinFormats()
{
    // Codes are looked up by exact text, so "0.0" or "general" is not found here.
    static const std::map<std::string, int> formats = {{"General", 0}, {"0", 1},        {"0.00", 2},
                                                       {"#,##0", 3},   {"#,##0.00", 4}, {"0%", 9},
                                                       {"0.00%", 10},  {"@", 49}};
    return formats;
}

// Format ids are kept in 16 bits by spreadsheet programs; custom ones start above the built-in ones.
constexpr long long kMaxFormatId = 0xFFFF;
// The lowest id a format added by WithNumberFormat can get.
constexpr int kFirstCustomFormatId = 164;

bool ValidFormatId(pugi::xml_attribute id)
{
    // Only plain decimal text in 0..65535 passes, because the text must equal the number printed
    // back: "42" passes, but "042", "+42", "-1" and "70000" do not.
    const long long value = id.as_llong(-1);
    return value >= 0 && value <= kMaxFormatId && std::to_string(value) == id.value();
}

// The whole element as raw XML, or empty when the template lacks it; Serialize then leaves it out,
// except for cellStyleXfs.
std::string ChildrenText(pugi::xml_node root, const char* name)
{
    const pugi::xml_node node = root.child(name);
    return node ? NodeText(node) : std::string();
}

}  // namespace

std::string NodeText(pugi::xml_node node)
{
    std::ostringstream out;
    // Raw output, without indentation or declaration, so equal elements print to equal text, which
    // the Table interning and the Derive cache rely on.
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

pugi::xml_node OrderedChild(pugi::xml_node node, const char* name, const std::vector<const char*>& order)
{
    if (pugi::xml_node existing = node.child(name))
        return existing;
    const auto rank = [&](const char* n) {
        const auto it =
            std::find_if(order.begin(), order.end(), [&](const char* o) { return std::string(o) == n; });
        return static_cast<int>(it - order.begin());
    };
    const int mine = rank(name);
    for (pugi::xml_node child : node.children()) {
        // The child goes before the first child that ranks later; a name missing from order ranks
        // after every listed one. For example, alignment (rank 0) added to <xf><protection/></xf>
        // lands before protection (rank 1).
        if (rank(child.name()) > mine)
            return node.insert_child_before(name, child);
    }
    return node.append_child(name);
}

int Styles::Table::Intern(const std::string& xml)
{
    // emplace keeps an existing entry, so equal XML returns its first id, and items grows only for
    // new text.
    const auto [it, added] = index.emplace(xml, static_cast<int>(items.size()));
    if (added)
        items.push_back(xml);
    return it->second;
}

void Styles::InitDefault(const std::string& fontName, double fontPoint)
{
    *this = Styles();
    // After the reset, each table gets entry 0, which is the id the default xf refers to.
    m_fonts.Intern("<font><sz val=\"" + NumberText(fontPoint) + "\"/><name val=\"" + Escaped(fontName, true) +
                   "\"/><family val=\"3\"/><charset val=\"128\"/></font>");
    m_fills.Intern("<fill><patternFill patternType=\"none\"/></fill>");
    m_fills.Intern("<fill><patternFill patternType=\"gray125\"/></fill>");
    m_borders.Intern("<border><left/><right/><top/><bottom/><diagonal/></border>");
    m_xfs.Intern("<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>");
    m_cellStyleXfs =
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\"/></cellStyleXfs>";
    m_cellStyles =
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>";
}

bool Styles::Load(pugi::xml_document& doc)
{
    *this = Styles();
    const pugi::xml_node root = doc.child("styleSheet");
    if (!root)
        return false;
    // Entries kept as they stand may carry attributes of other namespaces (a cell style's revision
    // id); their declarations go with them.
    for (pugi::xml_attribute a : root.attributes()) {
        const std::string name = a.name();
        // Only namespace declarations and mc:Ignorable are kept from the root element; other root
        // attributes are dropped.
        if (name.rfind("xmlns:", 0) == 0 || name == "mc:Ignorable")
            m_rootAttributes += " " + name + "=\"" + Escaped(a.value(), true) + "\"";
    }
    for (pugi::xml_node f : root.child("numFmts").children("numFmt")) {
        if (ValidFormatId(f.attribute("numFmtId")))
            m_numFmts[f.attribute("numFmtId").as_int()] = f.attribute("formatCode").value();
    }
    for (const char* group : {"cellStyleXfs", "cellXfs"}) {
        for (pugi::xml_node xf : root.child(group).children("xf")) {
            // Assigning to the attribute rewrites it in the document, so the xf text loaded below
            // already says 0 (General) instead of the bad id.
            if (pugi::xml_attribute id = xf.attribute("numFmtId"); id && !ValidFormatId(id))
                id = 0;
        }
    }
    // Template entries keep their positions even when two are equal.
    const auto load = [&](Table& table, const char* group, const char* item) {
        // Unlike Intern, this appends every element, so a duplicate keeps its own position; index
        // points at the first copy.
        for (pugi::xml_node n : root.child(group).children(item)) {
            const std::string text = NodeText(n);
            table.index.emplace(text, static_cast<int>(table.items.size()));
            table.items.push_back(text);
        }
    };
    load(m_fonts, "fonts", "font");
    load(m_fills, "fills", "fill");
    load(m_borders, "borders", "border");
    load(m_xfs, "cellXfs", "xf");
    m_cellStyleXfs = ChildrenText(root, "cellStyleXfs");
    m_cellStyles = ChildrenText(root, "cellStyles");
    m_dxfs = ChildrenText(root, "dxfs");
    m_tableStyles = ChildrenText(root, "tableStyles");
    m_colors = ChildrenText(root, "colors");
    // A template with no font or no cell format has no entry 0 for DefaultFont or WithPart to
    // read, so Load refuses it.
    if (m_fonts.items.empty() || m_xfs.items.empty())
        return false;
    // Missing fills or borders get the defaults, so that WithPart has an entry 0 to copy.
    if (m_fills.items.empty()) {
        m_fills.Intern("<fill><patternFill patternType=\"none\"/></fill>");
        m_fills.Intern("<fill><patternFill patternType=\"gray125\"/></fill>");
    }
    if (m_borders.items.empty())
        m_borders.Intern("<border><left/><right/><top/><bottom/><diagonal/></border>");
    return true;
}

std::string Styles::Serialize() const
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"" +
        m_rootAttributes + ">";
    if (!m_numFmts.empty()) {
        out += "<numFmts count=\"" + std::to_string(m_numFmts.size()) + "\">";
        // std::map iterates in ascending id order.
        for (const auto& [id, code] : m_numFmts)
            out += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + Escaped(code, true) +
                   "\"/>";
        out += "</numFmts>";
    }
    const auto group = [&](const char* name, const Table& table) {
        out += std::string("<") + name + " count=\"" + std::to_string(table.items.size()) + "\">";
        for (const std::string& item : table.items)
            out += item;
        out += std::string("</") + name + ">";
    };
    group("fonts", m_fonts);
    group("fills", m_fills);
    group("borders", m_borders);
    // A sheet without cellStyleXfs gets one default entry, the one that xfId="0" refers to.
    out += m_cellStyleXfs.empty() ? "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
                                    "borderId=\"0\"/></cellStyleXfs>"
                                  : m_cellStyleXfs;
    group("cellXfs", m_xfs);
    out += m_cellStyles + m_dxfs + m_tableStyles + m_colors;
    out += "</styleSheet>";
    return out;
}

const Styles::CellFont& Styles::DefaultFont() const
{
    // Parsed once from font 0, with an sz missing taken as 11 points; with no fonts, the
    // default-constructed CellFont is returned.
    if (!m_defaultFontRead && !m_fonts.items.empty()) {
        pugi::xml_document doc;
        doc.load_string(m_fonts.items.front().c_str());
        m_defaultFont.name = doc.first_child().child("name").attribute("val").value();
        m_defaultFont.point = doc.first_child().child("sz").attribute("val").as_double(11);
        m_defaultFontRead = true;
    }
    return m_defaultFont;
}

const Styles::CellFont& Styles::CellFontOf(int xf) const
{
    const CellFont& standard = DefaultFont();
    if (!ValidXf(xf))
        return standard;
    // The cache grows with the xf table as derived formats are appended; a cached index stays
    // right because items are only appended.
    if (m_cellFonts.size() < m_xfs.items.size())
        m_cellFonts.resize(m_xfs.items.size());
    std::optional<CellFont>& known = m_cellFonts[size_t(xf)];
    if (known)
        return *known;
    pugi::xml_document doc;
    doc.load_string(m_xfs.items[size_t(xf)].c_str());
    CellFont facts = standard;
    facts.wraps = doc.first_child().child("alignment").attribute("wrapText").as_bool(false);
    // A cell format naming no font, or one outside the table, takes the default font.
    const int font = doc.first_child().attribute("fontId").as_int(0);
    if (font >= 0 && font < int(m_fonts.items.size())) {
        pugi::xml_document fontDoc;
        fontDoc.load_string(m_fonts.items[size_t(font)].c_str());
        const pugi::xml_node node = fontDoc.first_child();
        // A size or name missing from the font keeps the default font's.
        facts.point = node.child("sz").attribute("val").as_double(standard.point);
        const std::string name = node.child("name").attribute("val").value();
        if (!name.empty())
            facts.name = name;
    }
    known = std::move(facts);
    return *known;
}

std::string Styles::DefaultFontName() const
{
    return DefaultFont().name;
}

double Styles::FontPoint(int xf) const
{
    return CellFontOf(xf).point;
}

std::string Styles::FontName(int xf) const
{
    return CellFontOf(xf).name;
}

bool Styles::Wraps(int xf) const
{
    return CellFontOf(xf).wraps;
}

int Styles::Derive(int xf, const std::string& key, const std::function<void(pugi::xml_node)>& change)
{
    // An out-of-range xf is derived from xf 0.
    if (!ValidXf(xf))
        xf = 0;
    // The cache is keyed by (xf, key) alone, so key must name the whole change: a second call with
    // the same key returns the first result without running change.
    const auto cached = m_derived.find({xf, key});
    if (cached != m_derived.end())
        return cached->second;
    pugi::xml_document doc;
    doc.load_string(m_xfs.items[xf].c_str());
    const pugi::xml_node node = doc.first_child();
    change(node);
    // Interning makes two derivations that end in equal XML share one xf id.
    const int result = m_xfs.Intern(NodeText(node));
    m_derived[{xf, key}] = result;
    return result;
}

int Styles::WithNumberFormat(int xf, const std::string& code)
{
    return Derive(xf, "numFmt:" + code, [&](pugi::xml_node node) {
        int id = -1;
        const auto builtin = BuiltinFormats().find(code);
        if (builtin != BuiltinFormats().end())
            id = builtin->second;
        // A code already in the table wins over its built-in id; when several match, the highest
        // id wins, since iteration ascends.
        for (const auto& [existing, text] : m_numFmts) {
            if (text == code)
                id = existing;
        }
        if (id < 0) {
            // The lowest free custom id: template ids may leave gaps or reach the top of the range.
            id = kFirstCustomFormatId;
            while (m_numFmts.count(id))
                ++id;
            // Past 65535 no id is free, so the cell falls back to General (0) and the code is not
            // stored.
            if (id > kMaxFormatId)
                id = 0;
            else
                m_numFmts[id] = code;
        }
        node.remove_attribute("numFmtId");
        // Prepended so that numFmtId stays the first attribute of the xf.
        node.prepend_attribute("numFmtId") = id;
        if (!node.attribute("applyNumberFormat"))
            node.append_attribute("applyNumberFormat");
        node.attribute("applyNumberFormat") = 1;
    });
}

int Styles::WithPart(int xf, const std::string& key, Table& table, const char* element, const char* idAttr,
                     const char* applyAttr, const Edit& edit)
{
    // The element name prefixes the key, so equal keys given to the font and fill methods use
    // separate cache entries.
    return Derive(xf, std::string(element) + ":" + key, [&](pugi::xml_node node) {
        // A missing or out-of-range id starts the edit from entry 0 of the table.
        const int id = node.attribute(idAttr).as_int(0);
        pugi::xml_document part;
        part.load_string(table.items[id >= 0 && id < static_cast<int>(table.items.size()) ? id : 0].c_str());
        // An entry that does not parse gives an empty element of the right name to edit.
        if (!part.first_child())
            part.append_child(element);
        edit(part.first_child());
        const int newId = table.Intern(NodeText(part.first_child()));
        if (!node.attribute(idAttr))
            node.append_attribute(idAttr);
        node.attribute(idAttr) = newId;
        if (!node.attribute(applyAttr))
            node.append_attribute(applyAttr);
        node.attribute(applyAttr) = 1;
    });
}

int Styles::WithFont(int xf, const std::string& key, const Edit& edit)
{
    return WithPart(xf, key, m_fonts, "font", "fontId", "applyFont", [&](pugi::xml_node font) {
        edit(font);
        // Put the children back in the order the format prescribes.
        pugi::xml_document sorted;
        pugi::xml_node out = sorted.append_child("font");
        for (const char* name : kFontOrder) {
            if (pugi::xml_node child = font.child(name))
                out.append_copy(child);
        }
        // The font's children are replaced by the sorted copies; for example, a <b/> appended
        // after <sz> ends up first.
        while (font.first_child())
            font.remove_child(font.first_child());
        for (pugi::xml_node child : out.children())
            font.append_copy(child);
    });
}

int Styles::WithFill(int xf, const std::string& key, const Edit& edit)
{
    return WithPart(xf, key, m_fills, "fill", "fillId", "applyFill", edit);
}

int Styles::WithBorder(int xf, const std::string& key, const Edit& edit)
{
    return WithPart(xf, key, m_borders, "border", "borderId", "applyBorder", edit);
}

int Styles::WithAlignment(int xf, const std::string& key, const Edit& edit)
{
    return Derive(xf, "alignment:" + key, [&](pugi::xml_node node) {
        // OrderedChild reuses an existing alignment, or adds one ahead of protection and extLst.
        edit(OrderedChild(node, "alignment", kXfOrder));
        if (!node.attribute("applyAlignment"))
            node.append_attribute("applyAlignment");
        node.attribute("applyAlignment") = 1;
    });
}

}  // namespace xlsx
