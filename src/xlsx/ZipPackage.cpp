#include "xlsx/ZipPackage.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>
#include <span>
#include <string_view>

#include "fe/AtomicSave.h"
#include "fe/FileOpen.h"

namespace xlsx {
namespace {

constexpr zip_int64_t kMaxEntries = 10000;
// The deflate level of the parts written (zlib's Z_DEFAULT_COMPRESSION).
constexpr zip_uint32_t kDeflateLevel = 6;
// Far above the parts of any template (a sheet of a hundred thousand formatted cells is a few
// megabytes), and low enough that a part, its parsed tree and what is kept of it stay small.
constexpr zip_uint64_t kMaxPartSize = 16u << 20;
// All parts read from one package together: many parts each under the bound of one must not fill
// memory either.
constexpr zip_uint64_t kMaxPackageSize = 48u << 20;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The written package goes through fe::AtomicSave: libzip writes the archive into this target as into a
// file of its own (a new archive, so nothing is ever read back), and committing the write puts the new
// file in place of the old one.
//
// libzip writes each part's local header, then the part, and then goes back to fill the header in with
// the part's checksum and sizes. The archive's newest bytes are held here, and writes and seeks that
// fall inside them never reach the file: a package of thousands of small pictures goes to the file in
// large writes instead of two seeks, two writes and a flush for every part.
struct PackageTarget
{
    static constexpr std::size_t kHeldBytes = 256 << 10;

    // The room of the held bytes, kept by the thread from one package to the next: fresh room would be
    // brought into memory page by page at every write. A package written while another is still being
    // written on the same thread (a check that runs the event loop) gets room of its own.
    class HeldRoom
    {
    public:
        HeldRoom() : m_borrowed(!t_taken), m_room(m_borrowed ? t_room : m_own)
        {
            if (m_borrowed)
                t_taken = true;
            m_room.clear();
            m_room.reserve(kHeldBytes + (64 << 10));  // a write past the limit still fits before the flush
        }
        ~HeldRoom()
        {
            if (m_borrowed)
                t_taken = false;
        }
        HeldRoom(const HeldRoom&) = delete;
        HeldRoom& operator=(const HeldRoom&) = delete;
        std::string& Bytes() { return m_room; }

    private:
        static inline thread_local std::string t_room;
        static inline thread_local bool t_taken = false;
        bool m_borrowed;
        std::string m_own;
        std::string& m_room;
    };

    fe::AtomicSave save;
    zip_error_t error;
    zip_uint64_t end = 0;  // the largest position written so far: the size of the archive
    zip_uint64_t at = 0;   // libzip's write position
    HeldRoom room;
    std::string& held = room.Bytes();  // the archive's bytes from heldAt on, not yet in the file
    zip_uint64_t heldAt = 0;
    PackageWriteChecks* checks = nullptr;
    zip_uint64_t checkedAt = 0;  // the size of the archive when `stop` was last asked

    // Whether the owner stops the write here: asked again after every few megabytes written.
    bool Stopped()
    {
        constexpr zip_uint64_t kStopCheckBytes = 4 << 20;
        if (!checks || !checks->stop || end < checkedAt + kStopCheckBytes)
            return false;
        checkedAt = end;
        checks->stopped = checks->stop();
        return checks->stopped;
    }

    // Puts the held bytes into the file at their place.
    bool Flush()
    {
        if (held.empty())
            return true;
        if (static_cast<zip_uint64_t>(save.pos()) != heldAt && !save.seek(static_cast<qint64>(heldAt)))
            return false;
        const std::string_view piece(held);
        if (!save.write(std::span(&piece, 1)))
            return false;
        heldAt += held.size();
        held.clear();
        return true;
    }

    bool Write(const char* data, zip_uint64_t length)
    {
        // A write outside the held bytes (a header far back) first puts them in the file.
        if (at < heldAt || at > heldAt + held.size()) {
            if (!Flush())
                return false;
            heldAt = at;
        }
        const std::size_t offset = at - heldAt;
        const std::size_t over = std::min<std::size_t>(length, held.size() - offset);
        std::copy_n(data, over, held.begin() + static_cast<std::ptrdiff_t>(offset));
        held.append(data + over, length - over);
        at += length;
        end = std::max(end, at);
        return held.size() < kHeldBytes || Flush();
    }

    zip_int64_t Fail(int zipError, int systemError = 0)
    {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }
};

zip_int64_t WriteIntoTarget(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* target = static_cast<PackageTarget*>(user);
    fe::AtomicSave& save = target->save;
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            return target->Fail(ZIP_ER_READ, ENOENT);  // no archive yet: libzip starts a new one
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&target->error, data, length);
        case ZIP_SOURCE_BEGIN_WRITE:
            return save.isOpen() ? 0 : target->Fail(ZIP_ER_OPEN, EIO);
        case ZIP_SOURCE_WRITE:
            if (!target->Write(static_cast<const char*>(data), length))
                return target->Fail(ZIP_ER_WRITE, EIO);
            if (target->Stopped())
                return target->Fail(ZIP_ER_CANCELLED);
            return static_cast<zip_int64_t>(length);
        case ZIP_SOURCE_SEEK_WRITE: {
            const zip_int64_t at =
                zip_source_seek_compute_offset(target->at, target->end, data, length, &target->error);
            if (at < 0)
                return target->Fail(ZIP_ER_SEEK, EIO);
            target->at = static_cast<zip_uint64_t>(at);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(target->at);
        case ZIP_SOURCE_COMMIT_WRITE:
            // The owner's last word comes before the new file takes the target's place.
            if (target->checks && target->checks->mayReplace && !target->checks->mayReplace()) {
                target->checks->stopped = true;
                save.cancel();
                return target->Fail(ZIP_ER_CANCELLED);
            }
            return target->Flush() && save.commit() ? 0 : target->Fail(ZIP_ER_WRITE, EIO);
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
            save.cancel();
            return 0;
        case ZIP_SOURCE_FREE:
            return 0;
        default:
            return target->Fail(ZIP_ER_OPNOTSUPP);
    }
}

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
    out.crc = static_cast<std::uint32_t>(crc32(crc32(0, Z_NULL, 0),
                                               reinterpret_cast<const Bytef*>(data.data() + from),
                                               static_cast<uInt>(size)));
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

// A part deflated ahead, handed to libzip as data deflated already: libzip writes it as it is, with the
// sizes and checksum given, and neither deflates nor reads it twice.
struct DeflatedSource
{
    std::shared_future<DeflatedPart> deflated;
    std::uint64_t size = 0;  // the part's own size
    std::size_t at = 0;      // read so far
    zip_error_t error;

    const DeflatedPart* Part()
    {
        const DeflatedPart& part = deflated.get();
        if (part.ok)
            return &part;
        zip_error_set(&error, ZIP_ER_COMPRESSED_DATA, 0);
        return nullptr;
    }
};

zip_int64_t ReadDeflated(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<DeflatedSource*>(user);
    switch (command) {
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_OPEN:
            source->at = 0;
            return source->Part() ? 0 : -1;
        case ZIP_SOURCE_READ: {
            const DeflatedPart* part = source->Part();
            if (!part)
                return -1;
            const std::size_t count = std::min<std::size_t>(length, part->bytes.size() - source->at);
            std::memcpy(data, part->bytes.data() + source->at, count);
            source->at += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
            const DeflatedPart* part = st ? source->Part() : nullptr;
            if (!part)
                return -1;
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
            st->size = source->size;
            st->comp_size = part->bytes.size();
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = part->crc;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&source->error, data, length);
        case ZIP_SOURCE_FREE:
            zip_error_fini(&source->error);
            delete source;
            return 0;
        default:
            zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

// The libzip source of a part: its data, or its data deflated ahead.
zip_source_t* PartSource(zip_t* archive, const PackagePart& part,
                         const std::shared_future<DeflatedPart>& deflated)
{
    if (!deflated.valid())
        return zip_source_buffer(archive, part.data->data(), part.data->size(), 0);
    auto* source = new DeflatedSource{deflated, part.data->size(), 0, {}};
    zip_error_init(&source->error);
    zip_source_t* made = zip_source_function(archive, ReadDeflated, source);
    if (!made) {
        zip_error_fini(&source->error);
        delete source;
    }
    return made;
}

}  // namespace

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipReader::Open(const std::string& path, std::string& error)
{
    // A template is read on the program's own: only a regular file, opened without waiting (a FIFO under
    // the name would stop the output, a link to a device would be read for ever).
    std::FILE* stream = fe::OpenForReading(QFile::decodeName(path.c_str()));
    if (!stream) {
        error = "cannot open the workbook " + path;
        return false;
    }
    zip_error_t openError;
    zip_error_init(&openError);
    // The source owns the stream from here on, and the archive the source once it is opened.
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &openError);
    if (!source) {
        std::fclose(stream);
        zip_error_fini(&openError);
        error = "cannot open the workbook " + path;
        return false;
    }
    m_zip = zip_open_from_source(source, ZIP_RDONLY, &openError);
    zip_error_fini(&openError);
    if (!m_zip) {
        zip_source_free(source);
        error = "cannot open the workbook " + path;
        return false;
    }
    if (zip_get_num_entries(m_zip, 0) > kMaxEntries) {
        error = "too many parts in " + path;
        return false;
    }
    return true;
}

bool ZipReader::Has(const std::string& name) const
{
    return m_zip && zip_name_locate(m_zip, name.c_str(), 0) >= 0;
}

bool ZipReader::Read(const std::string& name, std::string& data, std::string& error) const
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (!m_zip || zip_stat(m_zip, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        error = "missing part " + name;
        return false;
    }
    if (st.size > kMaxPartSize) {
        error = "part too large: " + name;
        return false;
    }
    if (st.size > kMaxPackageSize - m_read) {
        error = "the parts of the workbook are too large together";
        return false;
    }
    m_read += st.size;
    zip_file_t* file = zip_fopen(m_zip, name.c_str(), 0);
    if (!file) {
        error = "cannot read part " + name;
        return false;
    }
    data.assign(st.size, '\0');
    const zip_int64_t got = zip_fread(file, data.data(), st.size);
    zip_fclose(file);
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
        error = "damaged part " + name;
        return false;
    }
    return true;
}

bool CanReplaceFile(const std::string& path, std::string& error, int* systemError)
{
    const auto refuse = [&](const std::string& text, int code) {
        error = text;
        if (systemError)
            *systemError = code;
        return false;
    };
    if (systemError)
        *systemError = 0;
    struct stat folder;
    if (::stat(FolderOf(path).c_str(), &folder) != 0) {
        const int code = errno;
        return refuse("the folder does not exist: " + FolderOf(path), code);
    }
    if (!S_ISDIR(folder.st_mode))
        return refuse("the folder does not exist: " + FolderOf(path), ENOTDIR);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return true;
    if (!S_ISREG(st.st_mode))
        return refuse("not a file: " + path, S_ISDIR(st.st_mode) ? EISDIR : EACCES);
    // The read-only mark is honoured even for a user whom the system would let write anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
        return refuse("the file is read-only: " + path, EACCES);
    return true;
}

namespace {

// The part deflated on a thread of its own, or nothing (see StartDeflate).
std::shared_future<DeflatedPart> DeflateAhead(const PackagePart& part)
{
    // A part past what one call of zlib takes is left to libzip, deflated as it is written.
    if (!part.compress || !part.data || part.data->size() < kDeflateAheadBytes || part.data->size() > UINT_MAX)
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
        return std::async(std::launch::async, [data = part.data, pieces] {
                   DeflatedPart deflated = Deflate(*data, pieces);
                   deflatingAhead -= pieces;
                   return deflated;
               }).share();
    } catch (const std::system_error&) {
        deflatingAhead -= pieces;  // no thread to be had: deflated as it is written
        return {};
    }
}

}  // namespace

void StartDeflate(PackagePart& part)
{
    if (!part.deflated.valid())
        part.deflated = DeflateAhead(part);
}

bool WritePackage(const std::string& path, const std::vector<PackagePart>& parts, std::string& error,
                  int* systemError, PackageWriteChecks* checks)
{
    if (checks)
        checks->stopped = false;
    if (!CanReplaceFile(path, error, systemError))
        return false;
    PackageTarget target;
    target.checks = checks;
    zip_error_init(&target.error);
    if (!target.save.open(QFile::decodeName(path.c_str()))) {
        error = "cannot create the workbook " + path + ": " + target.save.errorText().toStdString();
        if (systemError)
            *systemError = target.save.errorCode();
        zip_error_fini(&target.error);
        return false;
    }
    zip_error_t openError;
    zip_error_init(&openError);
    zip_source_t* source = zip_source_function_create(WriteIntoTarget, &target, &openError);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_CREATE, &openError) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        error = std::string("cannot start the workbook: ") + zip_error_strerror(&openError);
        zip_error_fini(&openError);
        zip_error_fini(&target.error);
        return false;
    }
    zip_error_fini(&openError);
    bool written = true;
    // The large parts not deflated ahead yet start now, side by side.
    std::vector<std::shared_future<DeflatedPart>> deflated;
    deflated.reserve(parts.size());
    for (const PackagePart& part : parts)
        deflated.push_back(part.deflated.valid() ? part.deflated : DeflateAhead(part));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PackagePart& part = parts[i];
        zip_source_t* data = PartSource(archive, part, deflated[i]);
        const zip_int64_t index =
            data ? zip_file_add(archive, part.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data)
                zip_source_free(data);
            error = "cannot add part " + part.name;
            written = false;
            break;
        }
        // zlib's standard level: libzip's own default, its strongest, takes several times as long on the
        // long, repetitive XML of a sheet of many cells and saves only a few per cent of it.
        if (!deflated[i].valid())
            zip_set_file_compression(archive, index, part.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     part.compress ? kDeflateLevel : 0);
    }
    if (written && zip_close(archive) != 0) {
        if (checks && checks->stopped) {
            zip_discard(archive);  // the unfinished file goes with the AtomicSave
            zip_error_fini(&target.error);
            return false;
        }
        error = std::string("cannot write the workbook: ") + zip_strerror(archive);
        if (!target.save.errorText().isEmpty())
            error += " (" + target.save.errorText().toStdString() + ")";
        if (systemError)
            *systemError = target.save.errorCode();
        written = false;
    }
    if (!written)
        zip_discard(archive);  // the unfinished file goes with the AtomicSave
    zip_error_fini(&target.error);
    return written;
}

}  // namespace xlsx
