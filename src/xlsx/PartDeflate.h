// The parts of a package deflated ahead of writing, in pieces side by side (StartDeflate).
#pragma once

#include <zip.h>

#include <future>

#include "xlsx/ZipPackage.h"

namespace xlsx {

// The deflate level of the parts written (zlib's Z_DEFAULT_COMPRESSION).
inline constexpr zip_uint32_t kDeflateLevel = 6;

// The part deflated on a thread of its own, or nothing (see StartDeflate).
std::shared_future<DeflatedPart> DeflateAhead(const PackagePart& part);

}  // namespace xlsx
