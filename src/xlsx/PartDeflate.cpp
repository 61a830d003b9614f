#include "xlsx/PartDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace xlsx {
namespace {

// Parts smaller than this are deflated as they are written: a thread of their own would cost more than
// it saves.
constexpr std::size_t kDeflateAheadBytes = 256 << 10;
// The least of a piece of a large part deflated on a thread of its own.
constexpr std::size_t kDeflatePieceBytes = 512 << 10;
// The parts being deflated ahead, all packages together.
std::atomic<int> deflatingAhead{0};

// A piece of a part deflated as a stretch of one raw deflate stream, with the checksum of its data.
struct DeflatedPiece
{
    bool ok = false;
    std::uint32_t crc = 0;
    // The deflated bytes, in room left as the allocator gives it: room written over, not cleared first,
    // so that only the pages the deflated bytes fill are ever brought into memory (the room is sized
    // for data that does not compress, some ten times what a sheet's XML deflates to).
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// Deflates data[from, from + size) as a stretch of the part's raw deflate stream, as a zip part holds it,
// at the level and with the memory libzip gives its own. A piece after the first may refer back into the
// part's 32 KB before it, as one stream deflated whole would, so pieces compress as well as the whole;
// a piece before the last ends on a byte boundary without ending the stream (a sync flush), so the
// pieces put end to end are one stream.
DeflatedPiece DeflatePiece(std::string_view data, std::size_t from, std::size_t size)
{
    DeflatedPiece out;
    const bool last = from + size == data.size();
    z_stream stream{};
    if (deflateInit2(&stream, static_cast<int>(kDeflateLevel), Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    const std::size_t window = std::min<std::size_t>(from, std::size_t(1) << MAX_WBITS);
    bool ok = window == 0 ||
              deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(data.data() + from - window),
                                   static_cast<uInt>(window)) == Z_OK;
    // Room for the whole piece and its flush marker; grown only if zlib asks for more.
    std::size_t room = deflateBound(&stream, static_cast<uLong>(size)) + 64;
    out.bytes = std::make_unique_for_overwrite<char[]>(room);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + from));
    stream.avail_in = static_cast<uInt>(size);
    while (ok) {
        if (stream.total_out == room) {
            auto larger = std::make_unique_for_overwrite<char[]>(room * 2);
            std::copy_n(out.bytes.get(), room, larger.get());
            out.bytes = std::move(larger);
            room *= 2;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.bytes.get() + stream.total_out);
        stream.avail_out = static_cast<uInt>(room - stream.total_out);
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        // A sync flush is done when zlib leaves room unused, the last piece when the stream ends; zlib
        // asks for more room by filling all it was given, and anything else is a failure.
        const bool roomLeft = stream.avail_out > 0;
        if (last ? result == Z_STREAM_END : (result == Z_OK || result == Z_BUF_ERROR) && roomLeft) {
            out.ok = stream.avail_in == 0;
            break;
        }
        ok = (result == Z_OK || result == Z_BUF_ERROR) && !roomLeft;
    }
    out.size = stream.total_out;
    deflateEnd(&stream);
    out.crc = static_cast<std::uint32_t>(crc32(
        crc32(0, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.data() + from), static_cast<uInt>(size)));
    return out;
}

// Deflates the part in as many pieces as given, side by side: the first on this thread, each other on a
// thread of its own (or on this one when no thread is to be had), and puts them together.
DeflatedPart Deflate(const std::string& data, int pieces)
{
    DeflatedPart out;
    if (data.size() > UINT_MAX)
        return out;  // past what one call of zlib takes (DeflateAhead leaves such a part to libzip)
    const std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(pieces, data.size()));
    const std::size_t step = data.size() / count;
    const auto from = [&](std::size_t k) { return k * step; };
    const auto size = [&](std::size_t k) { return k + 1 == count ? data.size() - from(k) : step; };
    std::vector<std::future<DeflatedPiece>> others;
    others.reserve(count - 1);
    for (std::size_t k = 1; k < count; ++k) {
        try {
            others.push_back(
                std::async(std::launch::async, DeflatePiece, std::string_view(data), from(k), size(k)));
        } catch (const std::system_error&) {
            others.push_back(
                std::async(std::launch::deferred, DeflatePiece, std::string_view(data), from(k), size(k)));
        }
    }
    std::vector<DeflatedPiece> done;
    done.reserve(count);
    done.push_back(DeflatePiece(data, 0, size(0)));
    for (std::future<DeflatedPiece>& other : others)
        done.push_back(other.get());
    std::size_t total = 0;
    for (const DeflatedPiece& piece : done)
        total += piece.size;
    out.bytes.reserve(total);
    out.ok = true;
    for (std::size_t k = 0; k < count; ++k) {
        out.ok = out.ok && done[k].ok;
        out.crc = k == 0 ? done[k].crc
                         : static_cast<std::uint32_t>(
                               crc32_combine(out.crc, done[k].crc, static_cast<z_off_t>(size(k))));
        out.bytes.append(done[k].bytes.get(), done[k].size);
    }
    return out;
}

}  // namespace

std::shared_future<DeflatedPart> DeflateAhead(const PackagePart& part)
{
    // A part past what one call of zlib takes is left to libzip, deflated as it is written.
    if (!part.compress || !part.data || part.data->size() < kDeflateAheadBytes ||
        part.data->size() > UINT_MAX)
        return {};
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (deflatingAhead.fetch_add(1) >= cores) {
        --deflatingAhead;
        return {};
    }
    // A large part is deflated in pieces side by side, each of its own thread, as many as the cores not
    // taken allow up to half of them, so that the parts made after it find cores too.
    const int wanted =
        std::min<int>(static_cast<int>(part.data->size() / kDeflatePieceBytes), std::max(1, cores / 2));
    int pieces = 1;
    while (pieces < wanted && deflatingAhead.fetch_add(1) < cores)
        ++pieces;
    if (pieces < wanted)
        --deflatingAhead;  // the last count taken found no core free
    try {
        return std::async(std::launch::async,
                          [data = part.data, pieces] {
                              DeflatedPart deflated = Deflate(*data, pieces);
                              deflatingAhead -= pieces;
                              return deflated;
                          })
            .share();
    } catch (const std::system_error&) {
        deflatingAhead -= pieces;  // no thread to be had: deflated as it is written
        return {};
    }
}

void StartDeflate(PackagePart& part)
{
    if (!part.deflated.valid())
        part.deflated = DeflateAhead(part);
}

}  // namespace xlsx
