#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace xlsx {

// A part's data deflated, with the checksum of the data.
struct DeflatedPart
{
    bool ok = false;
    std::uint32_t crc = 0;
    std::string bytes;
};

struct PackagePart
{
    PackagePart() = default;
    PackagePart(std::string partName, std::shared_ptr<const std::string> partData, bool compressed = true)
        : name(std::move(partName)), data(std::move(partData)), compress(compressed)
    {
    }

    std::string name;
    std::shared_ptr<const std::string> data;
    bool compress = true;  // pictures are stored as they are: they are compressed already
    // The part deflated ahead (StartDeflate); when not valid, it is deflated as it is written.
    std::shared_future<DeflatedPart> deflated;
};

// Starts deflating a large part to be compressed on a thread of its own, for WritePackage to take when it
// writes the part: the large parts of a package are deflated side by side, and while the caller makes the
// next ones. Small parts, and parts beyond as many as there are cores being deflated at once, are left
// to be deflated as they are written.
void StartDeflate(PackagePart& part);

// True when a file at the path may be replaced: it is absent, or it is a regular file that is not
// marked read-only. The folder must exist. When given, `systemError` receives the system's error number
// that goes with a refusal (ENOENT, ENOTDIR, EISDIR, EACCES).
bool CanReplaceFile(const std::string& path, std::string& error, int* systemError = nullptr);

// How a package being written may be stopped by its owner: `stop` is asked as the archive is written,
// after every few megabytes; `mayReplace` once, when the new file is whole, just before it takes the
// target's place. Either answering so (true from stop, false from mayReplace) drops the new file, leaves
// the target as it was and sets `stopped`. Both may be empty.
struct PackageWriteChecks
{
    std::function<bool()> stop;
    std::function<bool()> mayReplace;
    bool stopped = false;
};

// Writes the package to a new file beside the target and renames it over the target, so that the
// target is either the old file or the complete new one. False with an error text on any failure;
// nothing is left behind then. When given, `systemError` receives the system's error number of a
// failure of the file system (ENOSPC, EFBIG, EACCES, ...), 0 for any other failure. False with
// `checks->stopped` set (and no error text) when the checks stopped it.
bool WritePackage(const std::string& path, const std::vector<PackagePart>& parts, std::string& error,
                  int* systemError = nullptr, PackageWriteChecks* checks = nullptr);

}  // namespace xlsx
