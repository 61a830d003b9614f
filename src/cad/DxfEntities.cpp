// The ENTITIES section of the DXF writer and the record of each figure kind.
#include <atomic>
#include <exception>
#include <thread>

#include "cad/Document.h"
#include "cad/Dxf.h"
#include "cad/Figures.h"
#include "fe/Unset.h"

namespace fe::cad {
namespace {

// Below this many records a drawing is rendered on the caller's thread alone: starting threads would
// cost more than they save. Each further thread takes at least as many records.
constexpr std::size_t kRecordsPerThread = 2000;
// The records are rendered in pieces of about this many, which the threads take in turn: records
// differ in cost (a text costs about three circles), so a thread that took cheap ones takes more.
constexpr std::size_t kRecordsPerPiece = 500;

// The vertices an LWPOLYLINE record lists: a closed polyline's repeated first point is left out.
std::size_t LWPolylineVertexCount(const FigLWPolyline& polyline)
{
    std::size_t count = polyline.points.size();
    if ((polyline.flags & FigLWPolyline::kClosed) && count > 0)
        --count;
    return count;
}

// The handles the figure's record issues: one a record, and one more for each VERTEX and the SEQEND of
// a POLYLINE. Kinds that write no record issue none.
int HandlesOf(const Figure& figure)
{
    switch (figure.Kind()) {
        case kKindLine:
        case kKindCircle:
        case kKindText:
        case kKindMText:
            return 1;
        case kKindLWPolyline:
            return LWPolylineVertexCount(static_cast<const FigLWPolyline&>(figure)) > 0 ? 1 : 0;
        case kKindPolyline:
            return 2 + int(static_cast<const FigPolyline2&>(figure).vertices.size());
        default:
            return 0;
    }
}

// Runs work() on the calling thread and on count - 1 threads of its own at once, and returns when all
// have ended. Threads that cannot be made are done without: the work is shared out by the workers.
template <class Work>
void RunOnThreads(std::size_t count, const Work& work)
{
    std::vector<std::thread> threads;
    for (std::size_t k = 1; k < count; ++k) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
}

}  // namespace

void Dxf::WriteEntities(const Document& document)
{
    Group(0, "SECTION");
    Group(2, "ENTITIES");
    std::vector<std::string> layerNames;
    std::vector<const FigLayer*> layers;
    for (const auto& child : document.children) {
        if (child->Kind() != kKindLayer)
            continue;
        layers.push_back(static_cast<const FigLayer*>(child.get()));
        layerNames.push_back(m_out.Encode(layers.back()->name));
    }
    std::vector<EntityRecord> records;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        for (const auto& figure : layers[i]->children)
            records.push_back({figure.get(), &layerNames[i]});
    }
    const std::size_t cores = threads > 0 ? std::size_t(threads) : std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(cores, records.size() / kRecordsPerThread);
    m_recordThreads = 1;
    if (workers < 2 || !WriteEntitiesTogether(records, workers))
        WriteEntityRun(records, 0, records.size());
    Group(0, "ENDSEC");
}

void Dxf::WriteEntityRun(const std::vector<EntityRecord>& records, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        WriteEntity(*records[i].figure, *records[i].layer);
}

bool Dxf::WriteEntitiesTogether(const std::vector<EntityRecord>& records, std::size_t workers)
{
    // Piece k holds records[first[k], first[k + 1]) and issues handles from handle[k]: the handles are
    // counted ahead, so every piece writes exactly the text the one-thread render would.
    const std::size_t pieces = (records.size() + kRecordsPerPiece - 1) / kRecordsPerPiece;
    std::vector<std::size_t> first(pieces + 1);
    std::vector<int> handle(pieces + 1);
    handle[0] = nextHandle;
    for (std::size_t k = 0; k < pieces; ++k) {
        first[k] = records.size() * k / pieces;
        first[k + 1] = records.size() * (k + 1) / pieces;
        int count = 0;
        for (std::size_t i = first[k]; i < first[k + 1]; ++i)
            count += HandlesOf(*records[i].figure);
        handle[k + 1] = handle[k] + count;
    }
    // The pieces write into the unused room of m_out's buffer, which the one-thread render would have
    // filled, each into a share by its number of records; a piece that outgrows its share takes a
    // buffer of its own.
    std::vector<Dxf> writers(pieces);
    const std::size_t room = m_out.Spare();
    for (std::size_t k = 0; k < pieces; ++k) {
        Dxf& writer = writers[k];
        writer.version = version;
        writer.textMode = textMode;
        writer.nextHandle = handle[k];
        writer.m_modelSpaceHandle = m_modelSpaceHandle;
        const std::size_t start = room * first[k] / records.size();
        const std::size_t end = room * first[k + 1] / records.size();
        writer.m_out.StartIn(TextEncoding(), m_out.End() + start, end - start);
    }
    std::vector<std::exception_ptr> failures(pieces);
    std::atomic<std::size_t> next{0};
    RunOnThreads(workers, [&] {
        for (std::size_t k = next++; k < pieces; k = next++) {
            try {
                writers[k].WriteEntityRun(records, first[k], first[k + 1]);
            } catch (...) {
                failures[k] = std::current_exception();
            }
        }
    });
    // The first failure in file order is the one the one-thread render would have met.
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
    for (std::size_t k = 0; k < pieces; ++k) {
        if (writers[k].nextHandle != handle[k + 1])
            return false;
    }
    // m_out's buffer holds the pieces' text: it moves to the parts whole, the pieces after it.
    m_parts.push_back(std::move(m_out));
    for (Dxf& writer : writers)
        m_parts.push_back(std::move(writer.m_out));
    m_out = DxfLines();
    m_out.Start(TextEncoding(), 64 * 1024);
    nextHandle = handle[pieces];
    m_recordThreads = int(workers);
    return true;
}

void Dxf::WriteEntity(const Figure& figure, const std::string& layer)
{
    switch (figure.Kind()) {
        case kKindLine:
            WriteLine(figure, layer);
            break;
        case kKindPolyline:
            WritePolyline(figure, layer);
            break;
        case kKindLWPolyline:
            WriteLWPolyline(figure, layer);
            break;
        case kKindCircle:
            WriteCircle(figure, layer);
            break;
        case kKindText:
            WriteTextEntity(figure, layer);
            break;
        case kKindMText:
            WriteMText(figure, layer);
            break;
        default:
            break;  // groups, layers and loose vertices are not drawing records
    }
}

void Dxf::WriteEntityHead(std::string_view name, const Figure& figure, const std::string& layer, int owner,
                          bool withColour)
{
    Group(0, name);
    WriteHandle();
    GroupHex(330, owner);
    Group(100, "AcDbEntity");
    GroupEncoded(8, layer);
    if (withColour && figure.colour != kColourByLayer)
        GroupInt(62, figure.colour);
}

void Dxf::WriteLine(const Figure& figure, const std::string& layer)
{
    const auto& line = static_cast<const FigLseg2&>(figure);
    WriteEntityHead("LINE", figure, layer, m_modelSpaceHandle, true);
    Group(100, "AcDbLine");
    GroupReal(10, line.start.x);
    GroupReal(20, line.start.y);
    Group(30, "0.0");
    GroupReal(11, line.end.x);
    GroupReal(21, line.end.y);
    Group(31, "0.0");
}

void Dxf::WritePolyline(const Figure& figure, const std::string& layer)
{
    const auto& polyline = static_cast<const FigPolyline2&>(figure);
    const int owner = nextHandle;
    WriteEntityHead("POLYLINE", figure, layer, m_modelSpaceHandle, true);
    if (polyline.flags & FigPolyline2::kPolyfaceMesh)
        Group(100, "AcDbPolyFaceMesh");
    else if (polyline.flags & FigPolyline2::k3dPolyline)
        Group(100, "AcDb3dPolyline");
    else
        Group(100, "AcDb2dPolyline");
    Group(10, "0.0");
    Group(20, "0.0");
    Group(30, "0.0");
    GroupInt(70, polyline.flags);
    if (polyline.flags & FigPolyline2::kPolyfaceMesh) {
        if (polyline.meshM != 0)
            GroupInt(71, polyline.meshM);
        if (polyline.meshN != 0)
            GroupInt(72, polyline.meshN);
    }
    for (const FigVertex& vertex : polyline.vertices) {
        WriteEntityHead("VERTEX", vertex, layer, owner, false);
        const bool face = vertex.flags & FigVertex::kFaceRecord;
        const bool polyface = vertex.flags & FigVertex::kPolyfaceVertex;
        if (face && !polyface) {
            Group(100, "AcDbFaceRecord");
        } else {
            Group(100, "AcDbVertex");
            Group(100, face ? "AcDbPolyFaceMeshVertex" : "AcDb2dVertex");
        }
        GroupFixed6(10, vertex.position.x);
        GroupFixed6(20, vertex.position.y);
        GroupFixed6(30, vertex.position.z);
        GroupInt(70, vertex.flags);
        for (int i = 0; i < 4; ++i) {
            if (vertex.faceIndices[i] != 0)
                GroupInt(71 + i, vertex.faceIndices[i]);
        }
    }
    Group(0, "SEQEND");
    WriteHandle();
    GroupHex(330, owner);
    Group(100, "AcDbEntity");
    GroupEncoded(8, layer);
}

void Dxf::WriteLWPolyline(const Figure& figure, const std::string& layer)
{
    const auto& polyline = static_cast<const FigLWPolyline&>(figure);
    const std::size_t count = LWPolylineVertexCount(polyline);
    // A polyline without a vertex draws nothing, and readers refuse the record: leave it out.
    if (count == 0)
        return;
    WriteEntityHead("LWPOLYLINE", figure, layer, m_modelSpaceHandle, true);
    Group(100, "AcDbPolyline");
    GroupInt(90, int(count), 9);
    GroupInt(70, polyline.flags);
    Group(43, "0.000000");
    for (std::size_t i = 0; i < count; ++i) {
        GroupFixed6(10, polyline.points[i].x);
        GroupFixed6(20, polyline.points[i].y);
        if (i < polyline.bulges.size())
            GroupFixed6(42, polyline.bulges[i]);
    }
}

void Dxf::WriteCircle(const Figure& figure, const std::string& layer)
{
    const auto& circle = static_cast<const FigCircle&>(figure);
    WriteEntityHead("CIRCLE", figure, layer, m_modelSpaceHandle, true);
    Group(100, "AcDbCircle");
    GroupReal(10, circle.cx);
    GroupReal(20, circle.cy);
    Group(30, "0.0");
    GroupFixed6(40, circle.radius);
}

void Dxf::WriteTextEntity(const Figure& figure, const std::string& layer)
{
    const auto& text = static_cast<const FigText&>(figure);
    WriteEntityHead("TEXT", figure, layer, m_modelSpaceHandle, true);
    Group(100, "AcDbText");
    GroupReal(10, text.alignPoint1.x);
    GroupReal(20, text.alignPoint1.y);
    Group(30, "0.0");
    GroupFixed6(40, text.height);
    GroupText(1, text.text);
    if (text.rotation != 0.0)
        GroupFixed6(50, text.rotation);
    if (text.horizontalAlign != -1)
        GroupInt(72, text.horizontalAlign);
    if (!IsUnset(text.alignPoint2.x) && !IsUnset(text.alignPoint2.y)) {
        GroupFixed6(11, text.alignPoint2.x);
        GroupFixed6(21, text.alignPoint2.y);
        Group(31, "0.0");
    }
    Group(100, "AcDbText");
    if (text.verticalAlign >= 0)
        GroupInt(73, text.verticalAlign);
}

void Dxf::WriteMText(const Figure& figure, const std::string& layer)
{
    const auto& text = static_cast<const FigMText&>(figure);
    WriteEntityHead("MTEXT", figure, layer, m_modelSpaceHandle, true);
    Group(100, "AcDbMText");
    GroupFixed6(10, text.insertion.x);
    GroupFixed6(20, text.insertion.y);
    Group(30, "0.0");
    GroupFixed6(40, text.height);
    GroupFixed6(41, text.referenceWidth);
    if (text.attachment > 0)
        GroupInt(71, text.attachment);
    for (qsizetype i = 0; i < text.chunks.size(); ++i)
        GroupText(i + 1 < text.chunks.size() ? 3 : 1, text.chunks[i]);
    const Point3& d = text.direction;
    if (!IsUnset(d.x) && !IsUnset(d.y) && !IsUnset(d.z)) {
        GroupFixed6(11, d.x);
        GroupFixed6(21, d.y);
        GroupFixed6(31, d.z);
    }
}

}  // namespace fe::cad
