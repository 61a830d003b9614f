/*
 * Implements the libzip write source over fe::AtomicSave: WriteIntoTarget answers libzip's
 * commands, writes go through Write into the held bytes, seeks only move the position at, and
 * Flush puts the held bytes into the file. Committing flushes and then commits the save, while a
 * rollback or removal cancels it; the owner's stop check is asked between writes.
 */
#include "xlsx/PackageTarget.h"

#include <algorithm>
#include <cerrno>
#include <span>
#include <string_view>

namespace xlsx {

bool PackageTarget::Stopped()
{
    // With checkedAt at 0, stop is first asked once the archive reaches 4,194,304 bytes, then
    // after each further 4 MiB.
    constexpr zip_uint64_t kStopCheckBytes = 4 << 20;
    if (!checks || !checks->stop || end < checkedAt + kStopCheckBytes)
        return false;
    checkedAt = end;
    checks->stopped = checks->stop();
    return checks->stopped;
}

bool PackageTarget::Flush()
{
    if (held.empty())
        return true;
    // The file is sought only when its position differs from heldAt, so held bytes that follow the
    // last flush need no seek.
    if (static_cast<zip_uint64_t>(save.pos()) != heldAt && !save.seek(static_cast<qint64>(heldAt)))
        return false;
    const std::string_view piece(held);
    if (!save.write(std::span(&piece, 1)))
        return false;
    heldAt += held.size();
    held.clear();
    return true;
}

bool PackageTarget::Write(const char* data, zip_uint64_t length)
{
    // A write outside the held bytes (a header far back) first puts them in the file.
    if (at < heldAt || at > heldAt + held.size()) {
        if (!Flush())
            return false;
        heldAt = at;
    }
    // A write inside the held bytes overwrites them and appends what runs past their end: with 100
    // bytes held from 1000, a 30-byte header rewritten at 1010 gives offset 10 and over 30, and
    // nothing is appended.
    const std::size_t offset = at - heldAt;
    const std::size_t over = std::min<std::size_t>(length, held.size() - offset);
    std::copy_n(data, over, held.begin() + static_cast<std::ptrdiff_t>(offset));
    held.append(data + over, length - over);
    at += length;
    end = std::max(end, at);
    // The held bytes go to the file once they reach kHeldBytes.
    return held.size() < kHeldBytes || Flush();
}

zip_int64_t PackageTarget::Fail(int zipError, int systemError)
{
    zip_error_set(&error, zipError, systemError);
    return -1;
}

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
            // Only the logical position moves; the file is sought at the next Flush.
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
            // A failed Flush skips the commit, and either failure is reported as a write error.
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

}  // namespace xlsx
