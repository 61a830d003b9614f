// The file a package is written into: libzip's archive goes through fe::AtomicSave, its newest bytes held
// in memory. Used by WritePackage only.
#pragma once

#include <zip.h>

#include <cstddef>
#include <string>

#include "fe/AtomicSave.h"
#include "xlsx/ZipPackage.h"

namespace xlsx {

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
    bool Stopped();
    // Puts the held bytes into the file at their place.
    bool Flush();
    bool Write(const char* data, zip_uint64_t length);
    // Sets the error libzip is told of and gives libzip's failure value.
    zip_int64_t Fail(int zipError, int systemError = 0);
};

// The libzip source callback of a new archive written into the PackageTarget given as `user`.
zip_int64_t WriteIntoTarget(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command);

}  // namespace xlsx
