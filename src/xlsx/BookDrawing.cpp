// Pictures and text boxes placed on sheets.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>
#include <utility>
#include <unordered_map>

#include "xlsx/Book.h"
#include "xlsx/Geometry.h"
#include "xlsx/XmlText.h"

namespace xlsx {
namespace {

// Rounds to the nearest whole EMU, so a millimetre length and its EMU value can differ by at most
// half a unit.
std::int64_t MmToEmu(double mm)
{
    return static_cast<std::int64_t>(std::llround(mm * kEmuPerMm));
}

bool ValidBox(double x, double y, double width, double height)
{
    // Each coordinate must be finite and under 100000 mm in size either way, which keeps the later
    // conversion to EMU far from the range of a 64-bit integer.
    const auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) < 100000; };
    return ok(x) && ok(y) && ok(width) && ok(height) && width > 0 && height > 0;
}

// The low byte is written first, so the colour is read as 0x00BBGGRR; 0x0000FF gives "FF0000" and
// 0xFF0000 gives "0000FF".
std::string Rgb(std::uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

void AppendAnchor(std::string& out, const Anchor& a)
{
    // The pairs are appended in order, each text closing the previous element and opening the
    // next, so a moved or missing pair breaks the XML. The last two values become the cx and cy
    // attributes of xdr:ext.
    const std::pair<const char*, std::int64_t> pieces[] = {
        {"<xdr:from><xdr:col>", a.col},
        {"</xdr:col><xdr:colOff>", a.colOff},
        {"</xdr:colOff><xdr:row>", a.row},
        {"</xdr:row><xdr:rowOff>", a.rowOff},
        {"</xdr:rowOff></xdr:from><xdr:ext cx=\"", a.cx},
        {"\" cy=\"", a.cy},
    };
    for (const auto& [text, value] : pieces) {
        out += text;
        AppendNumber(out, value);
    }
    out += "\"/>";
}

// The drawing object's id and name ("Picture 3" for id 4).
void AppendObjectName(std::string& out, int id, const char* kind)
{
    out += "<xdr:cNvPr id=\"";
    AppendNumber(out, id);
    out += "\" name=\"";
    out += kind;
    out += ' ';
    // DrawingXml numbers objects from id 2, so the name counts from 1.
    AppendNumber(out, id - 1);
    out += "\"/>";
}

void AppendPicture(std::string& out, int id, std::size_t rel)
{
    out += "<xdr:pic><xdr:nvPicPr>";
    AppendObjectName(out, id, "Picture");
    out +=
        "<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>"
        "<xdr:blipFill><a:blip r:embed=\"rId";
    // rel is already 1-based, so the first relationship of the drawing is "rId1".
    AppendNumber(out, static_cast<long long>(rel));
    out +=
        "\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr><a:prstGeom "
        "prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>";
}

void AppendTextBox(std::string& out, const TextBox& box, int id, const std::string& defaultFont)
{
    const DrawingProps& p = box.props;
    out += "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr>";
    AppendObjectName(out, id, "TextBox");
    out +=
        "<xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:spPr>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom>";
    // A negative fillColor means no fill. Any other value is treated as a colour in Rgb's byte
    // order.
    out += p.fillColor < 0 ? "<a:noFill/>"
                           : "<a:solidFill><a:srgbClr val=\"" + Rgb(static_cast<std::uint32_t>(p.fillColor)) +
                                 "\"/></a:solidFill>";
    // Line style 0 removes the outline. Styles 1 to 4 pick from dashes; anything above 4 is
    // clamped to "dashDot".
    if (p.lineStyle == 0) {
        out += "<a:ln><a:noFill/></a:ln>";
    } else {
        static const char* const dashes[] = {"solid", "solid", "dash", "sysDot", "dashDot"};
        // The weight is taken in points, clamped to 0..1584 and converted to EMU.
        out += "<a:ln w=\"" +
               std::to_string(std::llround(std::clamp(p.lineWeight, 0.0, 1584.0) * kEmuPerPoint)) +
               "\"><a:solidFill><a:srgbClr val=\"" + Rgb(p.lineColor) +
               "\"/></a:solidFill><a:prstDash val=\"" + dashes[std::clamp(p.lineStyle, 0, 4)] + "\"/>";
        if (p.arrowStart)
            out += "<a:headEnd type=\"triangle\"/>";
        if (p.arrowEnd)
            out += "<a:tailEnd type=\"triangle\"/>";
        out += "</a:ln>";
    }
    static const char* const anchors[] = {"t", "ctr", "b"};
    static const char* const aligns[] = {"l", "r", "ctr"};
    out +=
        "</xdr:spPr><xdr:txBody><a:bodyPr vertOverflow=\"clip\" horzOverflow=\"clip\" wrap=\"square\" "
        "rtlCol=\"0\" anchor=\"";
    // vertical 0, 1 and 2 place the text at top, centre and bottom; values outside that range are
    // clamped to the nearest end.
    out += anchors[std::clamp(p.vertical, 0, 2)];
    out += "\"";
    // A negative margin leaves the insets unset. Otherwise one value, capped at 100 mm, is used
    // for all four sides.
    if (p.textMargin >= 0) {
        const std::string margin = std::to_string(MmToEmu(std::min(p.textMargin, 100.0)));
        out += " lIns=\"" + margin + "\" tIns=\"" + margin + "\" rIns=\"" + margin + "\" bIns=\"" + margin +
               "\"";
    }
    out += p.verticalText ? " vert=\"eaVert\"/>" : "/>";
    out += "<a:lstStyle/>";
    const std::string font = Escaped(p.fontName.empty() ? defaultFont : p.fontName, true);
    // The size is written in hundredths of a point after clamping to 1..400, so 10.5 pt becomes
    // sz="1050".
    std::string runProps = " lang=\"ja-JP\" altLang=\"en-US\" sz=\"" +
                           std::to_string(std::llround(std::clamp(p.fontPoint, 1.0, 400.0) * 100)) + "\"";
    // fontStyle is a bit set: bit 1 is bold and bit 2 is italic, so 3 gives both.
    if (p.fontStyle & 1)
        runProps += " b=\"1\"";
    if (p.fontStyle & 2)
        runProps += " i=\"1\"";
    // 2 gives a double underline, and any other nonzero value gives a single one.
    if (p.fontUnderline)
        runProps += p.fontUnderline == 2 ? " u=\"dbl\"" : " u=\"sng\"";
    const std::string runChildren = "<a:solidFill><a:srgbClr val=\"" + Rgb(p.fontColor) +
                                    "\"/></a:solidFill><a:latin typeface=\"" + font +
                                    "\"/><a:ea typeface=\"" + font + "\"/>";
    const std::string_view text = box.text;
    std::size_t begin = 0;
    // Each '\n' starts a new paragraph. The loop runs once more after the last newline, so "ab\n"
    // gives a paragraph "ab" and then an empty one, and empty text still gives one empty
    // paragraph.
    do {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        const std::string_view line = text.substr(begin, end - begin);
        out += "<a:p><a:pPr algn=\"";
        out += aligns[std::clamp(p.horizontal, 0, 2)];
        out += "\"/>";
        // An empty line has no run, so endParaRPr carries the font and size that the empty
        // paragraph shows with.
        if (line.empty()) {
            out += "<a:endParaRPr";
            out += runProps;
            out += ">";
            out += runChildren;
            out += "</a:endParaRPr>";
        } else {
            out += "<a:r><a:rPr";
            out += runProps;
            out += ">";
            out += runChildren;
            out += "</a:rPr><a:t>";
            AppendEscaped(out, line);
            out += "</a:t></a:r>";
        }
        out += "</a:p>";
        // When no newline is left, end equals text.size(), so begin goes one past it and the loop
        // stops.
        begin = end + 1;
    } while (begin <= text.size());
    out += "</xdr:txBody></xdr:sp>";
}

}  // namespace

int Book::AddMedia(const PictureBytes& picture)
{
    // The same picture placed many times is stored once.
    const auto [first, last] = m_mediaByHash.equal_range(picture.key);
    for (auto it = first; it != last; ++it) {
        if (*m_media[it->second].bytes == *picture.bytes)
            return it->second;
    }
    // The returned index is the picture's position in m_media, and a drawing object refers to its
    // picture by that index.
    m_media.push_back({picture.bytes, picture.extension});
    const int index = static_cast<int>(m_media.size()) - 1;
    m_mediaByHash.emplace(picture.key, index);
    return index;
}

int Book::DrawingAddImage(const std::string& file, double x, double y, double, double, double width,
                          double height)
{
    // The box is checked before the file is read, so a bad box never triggers a read. The overload
    // then runs every check again.
    if (!m_selected || !Current())
        return Fail(kErrorNoCellChosen, "no cell is chosen");
    if (!ValidBox(x, y, width, height))
        return Fail(50, "the picture's box is empty or out of range");
    return DrawingAddImage(ReadPictureFile(file), x, y, 0, 0, width, height);
}

int Book::DrawingAddImage(const PictureBytes& picture, double x, double y, double, double, double width,
                          double height)
{
    if (!m_selected || !Current())
        return Fail(kErrorNoCellChosen, "no cell is chosen");
    if (!ValidBox(x, y, width, height))
        return Fail(50, "the picture's box is empty or out of range");
    // A missing byte buffer means the read failed, and an empty extension means the format is not
    // one the workbook can hold. Both are ruled out before AddMedia, which dereferences the bytes.
    if (!picture.bytes)
        return Fail(51, "cannot read the picture " + picture.name);
    if (picture.extension.empty())
        return Fail(52, "not a picture the workbook can hold: " + picture.name);
    DrawingObject object;
    object.media = AddMedia(picture);
    // The picture is placed relative to the top-left cell of the current selection, with its
    // offset and size given in millimetres.
    object.anchor = AnchorAt(*Current(), m_selection.r0, m_selection.c0, MmToEmu(x), MmToEmu(y),
                             MmToEmu(width), MmToEmu(height));
    Current()->drawings.push_back(std::move(object));
    return 1;
}

int Book::DrawingAddTextBox(int, const std::string& text, double x, double y, double, double, double width,
                            double height)
{
    if (!m_selected || !Current())
        return Fail(kErrorNoCellChosen, "no cell is chosen");
    if (!ValidBox(x, y, width, height))
        return Fail(50, "the text box is empty or out of range");
    DrawingObject object;
    // The text box takes the properties gathered in m_pending. These are reset once the box is
    // placed, so settings never carry over to the next box.
    object.box = std::make_shared<const TextBox>(TextBox{CleanCellText(text), m_pending});
    object.anchor = AnchorAt(*Current(), m_selection.r0, m_selection.c0, MmToEmu(x), MmToEmu(y),
                             MmToEmu(width), MmToEmu(height));
    Current()->drawings.push_back(std::move(object));
    m_pending = DrawingProps();
    return 1;
}

std::string Book::DrawingXml(const Sheet& sheet, std::vector<int>& mediaOfRel) const
{
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    // A placed picture takes some 600 bytes: a sheet of thousands is grown once, not copied at each doubling.
    out.reserve(out.size() + sheet.drawings.size() * 640);
    // Each object uses one id in sheet order, even when it has neither a picture nor a box.
    int id = 2;
    const std::string defaultFont = m_styles.DefaultFontName();
    // The relationship of each picture placed so far, by its media index: a sheet of thousands of
    // pictures finds each one's at once.
    std::unordered_map<int, std::size_t> relOfMedia;
    for (const DrawingObject& object : sheet.drawings) {
        out += "<xdr:oneCellAnchor>";
        AppendAnchor(out, object.anchor);
        if (object.media >= 0) {
            // The first placement of a media index gives it the next relationship number, and
            // later placements reuse that number. For media 5, 3, 5, mediaOfRel becomes {5, 3} and
            // the pictures use rId1, rId2, rId1, so relationship k names mediaOfRel[k-1].
            const auto [rel, added] = relOfMedia.emplace(object.media, mediaOfRel.size());
            if (added)
                mediaOfRel.push_back(object.media);
            AppendPicture(out, id, rel->second + 1);
        } else if (object.box) {
            AppendTextBox(out, *object.box, id, defaultFont);
        }
        out += "<xdr:clientData/></xdr:oneCellAnchor>";
        ++id;
    }
    out += "</xdr:wsDr>";
    return out;
}

}  // namespace xlsx
