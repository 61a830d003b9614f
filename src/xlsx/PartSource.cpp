/*
 * Builds the libzip source each part is written from: the plain bytes for libzip to deflate, or,
 * when the part was deflated ahead, a callback source that hands the deflated bytes over as
 * compressed data. libzip drives ReadDeflated through its commands. The first command that needs
 * the bytes blocks on the shared future. Once zip_source_function succeeds, libzip holds the
 * DeflatedSource until ZIP_SOURCE_FREE.
 */
#include "xlsx/PartSource.h"

#include <algorithm>
#include <cstring>

namespace xlsx {
namespace {

// A part deflated ahead, handed to libzip as data deflated already: libzip writes it as it is, with the
// sizes and checksum given, and neither deflates nor reads it twice.
struct DeflatedSource
{
    std::shared_future<DeflatedPart> deflated;
    std::uint64_t size = 0;  // the part's own size
    std::size_t at = 0;      // read so far
    // Set by Part() and by the argument checks, and handed to libzip on ZIP_SOURCE_ERROR.
    zip_error_t error;

    const DeflatedPart* Part()
    {
        // Blocks until the deflate thread is done; later calls return the same part at once.
        const DeflatedPart& part = deflated.get();
        if (part.ok)
            return &part;
        // A failed deflate makes every command that needs the bytes fail with this error.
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
            // Once every byte is handed over, count is 0, which libzip takes as the end of the
            // data.
            const std::size_t count = std::min<std::size_t>(length, part->bytes.size() - source->at);
            std::memcpy(data, part->bytes.data() + source->at, count);
            source->at += count;
            return static_cast<zip_int64_t>(count);
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source->error);
            // A stat buffer that is too small gives a null st, with the error set by the macro.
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

}  // namespace

zip_source_t* PartSource(zip_t* archive, const PackagePart& part,
                         const std::shared_future<DeflatedPart>& deflated)
{
    if (!deflated.valid())
        return zip_source_buffer(archive, part.data->data(), part.data->size(), 0);
    auto* source = new DeflatedSource{deflated, part.data->size(), 0, {}};
    zip_error_init(&source->error);
    zip_source_t* made = zip_source_function(archive, ReadDeflated, source);
    // Only here is the source freed by this code; otherwise ZIP_SOURCE_FREE deletes it.
    if (!made) {
        zip_error_fini(&source->error);
        delete source;
    }
    return made;
}

}  // namespace xlsx
