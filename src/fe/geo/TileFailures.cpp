/*
 * Keeps, for each tile, a count of failures in a row, its placeholder and the time its wait ends.
 * It also keeps the earliest running end, so TakeRetryDue needs no scan until a wait has run out.
 */
#include "fe/geo/TileFailures.h"

#include <algorithm>

namespace fe::geo {

void TileFailures::SetDelays(Clock::duration first, Clock::duration longest)
{
    // A negative first delay becomes zero, and the longest is never below the first.
    m_firstDelay = std::max(first, Clock::duration::zero());
    m_longestDelay = std::max(longest, m_firstDelay);
}

void TileFailures::Record(const TileIndex& key, DownloadResult result, Clock::time_point now)
{
    switch (result) {
        case DownloadResult::Stored:
            m_entries.erase(key);
            return;
        // These leave an existing entry untouched, its count and wait included.
        case DownloadResult::Aborted:
        case DownloadResult::CredentialsNeeded:
            return;
        case DownloadResult::Refused:
        case DownloadResult::Failed:
            Wait(key, TilePlaceholder::DownloadError, now);
            return;
        case DownloadResult::Unreachable:
            Wait(key, TilePlaceholder::Offline, now);
            return;
    }
}

void TileFailures::RecordNoFolder(const TileIndex& key, Clock::time_point now)
{
    Wait(key, TilePlaceholder::PathError, now);
}

void TileFailures::Wait(const TileIndex& key, TilePlaceholder shown, Clock::time_point now)
{
    // A new key past the cap empties the whole map rather than evicting one entry; a key already
    // kept is updated in place.
    if (m_entries.size() >= kMaxRemembered && !m_entries.contains(key))
        Clear();
    Entry& entry = m_entries[key];
    entry.shown = shown;
    // The delay doubles from the first one up to the longest, without overflowing on a long run.
    Clock::duration delay = m_firstDelay;
    // With 2 s and 5 min, failures 1, 2 and 3 wait 2, 4 and 8 s. The 8th waits 256 s, and the 9th
    // doubles to 512 s, which is clamped to 300 s.
    for (int i = 1; i <= entry.failuresInRow && delay < m_longestDelay; ++i)
        delay *= 2;
    delay = std::min(delay, m_longestDelay);
    ++entry.failuresInRow;
    entry.retryAt = now + delay;
    if (!m_nextRetry || entry.retryAt < *m_nextRetry)
        m_nextRetry = entry.retryAt;
}

std::optional<TilePlaceholder> TileFailures::Shown(const TileIndex& key) const
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    return found->second.shown;
}

bool TileFailures::MayFetch(const TileIndex& key, Clock::time_point now) const
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return true;
    // The entry outlives its wait, so the tile keeps its placeholder and count until a Stored
    // result.
    return now >= found->second.retryAt;
}

bool TileFailures::TakeRetryDue(Clock::time_point now)
{
    if (!m_nextRetry || now < *m_nextRetry)
        return false;
    m_nextRetry.reset();
    for (const auto& [key, entry] : m_entries)
        if (entry.retryAt > now && (!m_nextRetry || entry.retryAt < *m_nextRetry))
            m_nextRetry = entry.retryAt;
    return true;
}

void TileFailures::Clear()
{
    m_entries.clear();
    m_nextRetry.reset();
}

}  // namespace fe::geo
