/*
 * Holds the shared string table. Items read from a template keep their XML as it stands beside
 * their flattened text; items the program adds keep only text and are escaped on output. Add finds
 * texts added before through m_plain. Template items are never entered in m_plain, so adding a
 * text equal to one of them gives a new index.
 */
#include "xlsx/SharedStrings.h"

#include <cstring>

#include "xlsx/Styles.h"
#include "xlsx/XmlText.h"

namespace xlsx {
namespace {

// 4 << 20 is 4,194,304 items; Load stops with an error at that count.
constexpr int kMaxItems = 4 << 20;

// Template parts are parsed with their nesting bounded (TemplateXml.h), so the recursion stays shallow.
void AppendRuns(pugi::xml_node node, std::string& out)
{
    // Only t children and the t of r runs count:
    // <si><r><t>A</t></r><rPh><t>x</t></rPh><r><t>B</t></r></si> flattens to "AB", leaving out the
    // phonetic rPh.
    for (pugi::xml_node child : node.children()) {
        if (!std::strcmp(child.name(), "t"))
            out += child.child_value();
        else if (!std::strcmp(child.name(), "r"))
            AppendRuns(child, out);
    }
}

}  // namespace

std::string FlattenText(pugi::xml_node item)
{
    std::string text;
    AppendRuns(item, text);
    return text;
}

bool SharedStrings::Load(const pugi::xml_document& doc, std::string& error)
{
    if (!doc.child("sst")) {
        error = "the shared strings are damaged";
        return false;
    }
    for (pugi::xml_node si : doc.child("sst").children("si")) {
        if (Count() >= kMaxItems) {
            error = "too many shared strings";
            return false;
        }
        m_items.push_back({NodeText(si), FlattenText(si)});
    }
    return true;
}

const std::string& SharedStrings::Text(int index) const
{
    static const std::string empty;
    // An index out of range, -1 included, gives an empty text instead of failing.
    return index >= 0 && index < Count() ? m_items[index].text : empty;
}

int SharedStrings::Add(const std::string& text)
{
    // A text met before is found without a copy of it being made.
    if (const auto found = m_plain.find(text); found != m_plain.end())
        return found->second;
    m_plain.emplace(text, Count());
    m_items.push_back({std::string(), text});
    return Count() - 1;
}

std::string SharedStrings::Serialize(int references) const
{
    // count is the number of cell references the caller passes in; uniqueCount is the number of
    // items.
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
        std::to_string(references) + "\" uniqueCount=\"" + std::to_string(m_items.size()) + "\">";
    for (const Item& item : m_items) {
        if (!item.xml.empty()) {
            out += item.xml;
            continue;
        }
        out += NeedsPreserve(item.text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        AppendEscaped(out, item.text);
        out += "</t></si>";
    }
    out += "</sst>";
    return out;
}

}  // namespace xlsx
