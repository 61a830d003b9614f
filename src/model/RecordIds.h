#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Photo and map ids name the records' files (p%06d.jpg, m%06d.<ext>) and are never given twice. A list's
// next id lies above every id in use; the largest int32 is never given but marks a list whose ids are used
// up, so the counter never wraps and a record with that id (from a damaged or foreign file) is never
// followed by another.
inline constexpr std::int32_t kIdsUsedUp = std::numeric_limits<std::int32_t>::max();

// The next id of a list read from a file: the stored counter, raised to 1 and past the largest id in use
// (kIdsUsedUp when that is the largest int32). Pass largestInUse 0 for a list without records.
inline std::int32_t NextIdPast(std::int32_t stored, std::int32_t largestInUse)
{
    const std::int32_t past = largestInUse >= kIdsUsedUp - 1 ? kIdsUsedUp : largestInUse + 1;
    return std::max({stored, std::int32_t(1), past});
}
