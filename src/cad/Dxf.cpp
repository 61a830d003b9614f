/*
 * Turns a Document into DXF text in two stretches. Everything up to the $HANDSEED group code is
 * kept in m_head, and the rest goes to m_out, plus any m_parts rendered on other threads. The seed
 * line can only be known once every handle is issued, so it is placed between the two stretches
 * when they are joined. Write joins them into a string, while WriteFile renders first and then
 * hands the same pieces to an atomic save.
 */
#include "cad/Dxf.h"

#include "cad/CadText.h"
#include "cad/Document.h"
#include "fe/AtomicSave.h"
#include "fe/Failure.h"

namespace fe::cad {
namespace {

// A drawing's size grows with its figures; a few hundred bytes per figure avoids most regrowth.
constexpr std::size_t kBaseSize = 16 * 1024;
constexpr std::size_t kBytesPerFigure = 400;

// Counts only the direct children of each layer, so a POLYLINE with all its vertices counts as one
// figure; 1000 figures give 16384 + 1000 × 400 = 416384 bytes.
std::size_t ExpectedSize(const Document& document)
{
    std::size_t figures = 0;
    for (const auto& layer : document.children) {
        if (layer->Kind() == kKindLayer)
            figures += static_cast<const FigLayer&>(*layer).children.size();
    }
    return kBaseSize + figures * kBytesPerFigure;
}

}  // namespace

// Restores a new writer's state; textMode and threads keep whatever the caller set.
void Dxf::Reset()
{
    fileName.clear();
    line = 0;
    code = 2147483647;
    version = 10;
    nextHandle = 0;
    m_savedHandle = 0;
    m_plotStyleHandle = 0;
    m_modelSpaceHandle = 0;
    m_paperSpaceHandle = 0;
    m_blockRecordHandles.clear();
    m_multilineStyleHandle = -1;
}

void Dxf::ThrowOpenError() const
{
    throw fe::Failure(QStringLiteral("DxfLoader:") + fileName + QStringLiteral("\nL") +
                      QString::number(line) + QStringLiteral("\n#") + QString::number(code) +
                      QStringLiteral("\nファイルを開けません"));
}

// The counter is written before it moves on, so the returned handle is the one in the text: with
// nextHandle 0x2F the line reads 2F and the counter becomes 0x30.
int Dxf::WriteHandle(bool flag)
{
    m_out.Code(flag ? 105 : 5);
    m_out.Hex(nextHandle);
    return nextHandle++;
}

void Dxf::Group(int groupCode, std::string_view literal)
{
    m_out.Code(groupCode);
    m_out.Line(literal);
}

// The number is right-aligned with spaces; the default 6 matches pre-padded literals such as "
// 0".
void Dxf::GroupInt(int groupCode, int value, int width)
{
    m_out.Code(groupCode);
    m_out.Int(value, width);
}

void Dxf::GroupReal(int groupCode, double value)
{
    m_out.Code(groupCode);
    m_out.Real(value);
}

void Dxf::GroupFixed6(int groupCode, double value)
{
    m_out.Code(groupCode);
    m_out.Fixed6(value);
}

void Dxf::GroupText(int groupCode, const QString& text)
{
    m_out.Code(groupCode);
    m_out.Text(text);
}

void Dxf::GroupHex(int groupCode, int handle)
{
    m_out.Code(groupCode);
    m_out.Hex(handle);
}

void Dxf::GroupEncoded(int groupCode, const std::string& bytes)
{
    m_out.Code(groupCode);
    m_out.EncodedText(bytes);
}

// A first pass saves the starting handle and a second pass restores it, so both issue the same
// handles. The 4096 bytes only have to hold the header up to $HANDSEED; WriteHeader restarts m_out
// with the full estimate.
void Dxf::Render(const Document& document, bool secondPass)
{
    if (secondPass)
        nextHandle = m_savedHandle;
    else
        m_savedHandle = nextHandle;
    // Cleared so a repeated render neither keeps old block handles nor joins the previous render's
    // threaded parts.
    m_blockRecordHandles.clear();
    m_parts.clear();
    m_out.Start(TextEncoding(), 4096);

    WriteHeader(document);
    if (version >= 2)
        WriteClasses();
    WriteTables(document);
    WriteBlocks(document);
    WriteEntities(document);
    if (version >= 2)
        WriteObjects();
    Group(0, "EOF");
}

std::string Dxf::SeedLine() const
{
    return HandleText(nextHandle).toStdString() + "\r\n";
}

DxfLines::Encoding Dxf::TextEncoding() const
{
    return version >= 6 ? DxfLines::Encoding::Utf8 : DxfLines::Encoding::Cp932;
}

std::vector<std::string_view> Dxf::Pieces(const std::string& seed) const
{
    // Views into m_head, the seed, the parts and m_out: they are valid only while seed lives and
    // until the next render.
    std::vector<std::string_view> pieces{m_head, seed};
    for (const DxfLines& part : m_parts)
        pieces.push_back(part.Bytes());
    pieces.push_back(m_out.Bytes());
    return pieces;
}

void Dxf::Write(const Document& document, std::string& out, bool secondPass)
{
    Render(document, secondPass);
    const std::string seed = SeedLine();
    const std::vector<std::string_view> pieces = Pieces(seed);
    // Summing first lets out be reserved once, so the appends never reallocate.
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    out.clear();
    out.reserve(size);
    for (const std::string_view piece : pieces)
        out.append(piece);
}

void Dxf::WriteFile(const Document& document, const QString& path)
{
    fileName = path;
    // Rendering comes before the file is opened, so a text that cannot be encoded throws before
    // any file is touched.
    Render(document, false);
    const std::string seed = SeedLine();
    fe::AtomicSave save;
    if (!save.open(path))
        ThrowOpenError();
    if (!save.write(Pieces(seed)))
        throw fe::Failure("File.writeLine");
    if (!save.commit())
        throw fe::Failure("File.writeLine");
}

void Dxf::WriteHeader(const Document& document)
{
    const DocumentHeader& h = document.header;
    auto variable = [this](std::string_view name) { Group(9, name); };
    Group(0, "SECTION");
    Group(2, "HEADER");
    variable("$ACADVER");
    // Version 2 gives AC1012, version 6 AC1021, any other value AC1014.
    Group(1, version == 2 ? "AC1012" : version == 6 ? "AC1021" : "AC1014");
    variable("$DWGCODEPAGE");
    // Below version 3 dos932 is written, from 3 on ANSI_932.
    Group(3, version < 3 ? "dos932" : "ANSI_932");
    variable("$INSBASE");
    Group(10, "0.0");
    Group(20, "0.0");
    Group(30, "0.0");
    variable("$EXTMIN");
    GroupFixed6(10, h.extents.x0);
    GroupFixed6(20, h.extents.y0);
    Group(30, "0.0");
    variable("$EXTMAX");
    GroupFixed6(10, h.extents.x1);
    GroupFixed6(20, h.extents.y1);
    Group(30, "0.0");
    // Limits with a zero width or height, such as the default (0, 0, 0, 0), are left out together
    // with $LIMCHECK.
    if (h.limits.x1 - h.limits.x0 != 0.0 && h.limits.y1 - h.limits.y0 != 0.0) {
        variable("$LIMMIN");
        GroupFixed6(10, h.limits.x0);
        GroupFixed6(20, h.limits.y0);
        variable("$LIMMAX");
        GroupFixed6(10, h.limits.x1);
        GroupFixed6(20, h.limits.y1);
        variable("$LIMCHECK");
        Group(70, "     0");
    }
    variable("$ORTHOMODE");
    Group(70, "     0");
    variable("$REGENMODE");
    Group(70, "     1");
    variable("$FILLMODE");
    Group(70, "     1");
    variable("$QTEXTMODE");
    Group(70, "     0");
    variable("$MIRRTEXT");
    Group(70, "     0");
    variable("$LTSCALE");
    Group(40, "200.0");
    variable("$ATTMODE");
    Group(70, "     1");
    variable("$TRACEWID");
    Group(40, "1.0");
    variable("$TEXTSTYLE");
    Group(7, "STANDARD");
    // $CLAYER is written only when the first child is a layer; an empty document writes none.
    if (!document.children.empty() && document.children.front()->Kind() == kKindLayer) {
        variable("$CLAYER");
        GroupText(8, static_cast<const FigLayer&>(*document.children.front()).name);
    }
    variable("$CELTYPE");
    Group(6, "BYLAYER");
    variable("$CECOLOR");
    Group(62, "   256");
    variable("$CELTSCALE");
    Group(40, "100.0");
    variable("$DISPSILH");
    Group(70, "     0");
    variable("$DIMSCALE");
    Group(40, "1.0");
    variable("$DIMASZ");
    Group(40, "50.0");
    variable("$DIMEXO");
    Group(40, "200.0");
    variable("$SPLINESEGS");
    GroupInt(70, h.splineSegments);
    if (version < 4) {
        variable("$HANDLING");
        Group(70, "1");
    }
    variable("$HANDSEED");
    // The seed is one more than the last handle of the drawing, known only at the end: the text
    // so far is kept apart and the seed goes between it and the rest.
    m_out.Code(5);
    // Take copies the text out and empties m_out but keeps its buffer; the Start that follows
    // reuses that buffer when it already holds the estimate, otherwise it allocates one of that
    // size.
    m_head = m_out.Take();
    m_out.Start(TextEncoding(), ExpectedSize(document));
    variable("$UCSORG");
    GroupReal(10, h.ucsOrigin.x);
    GroupReal(20, h.ucsOrigin.y);
    Group(30, "0.0");
    Group(0, "ENDSEC");
}

void Dxf::WriteClasses()
{
    Group(0, "SECTION");
    Group(2, "CLASSES");
    Group(0, "CLASS");
    Group(1, "ACDBDICTIONARYWDFLT");
    Group(2, "AcDbDictionaryWithDefault");
    Group(3, "ObjectDBX Classes");
    GroupInt(90, 0, 9);
    // Group 91 is written only from version 6 on.
    if (version >= 6)
        GroupInt(91, 3, 9);
    Group(280, "     0");
    Group(281, "     0");
    Group(0, "ENDSEC");
}

void WriteDxfFile(Dxf& writer, const Document& document, const QString& path)
{
    writer.WriteFile(document, path);
}

}  // namespace fe::cad
