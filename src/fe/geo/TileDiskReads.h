#pragma once

#include <QImage>
#include <QString>
#include <QThreadPool>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fe/geo/TileIndex.h"

namespace fe::geo {

class TileAsker;

// Reads tiles of the disk cache on threads of its own, so that a drawing on the window's thread never
// waits for a file read and a decode: a tile asked for is read, decoded into the format it is drawn in
// and kept until taken, and the asker is told (TileSettled with no site) so that it draws again. A file
// that is no tile is remembered as such until Forget, so that it is not read again at every drawing.
// Reads asked for and not begun are withdrawn by Withdraw (a drawing asks again for what it still shows)
// and by Forget; a read under way is finished first, and its picture dropped after a Forget.
//
// Threads: the user-interface thread calls everything; the reading threads only call the asker.
class TileDiskReads
{
public:
    explicit TileDiskReads(TileAsker& asker, int threads = 2);
    // Withdraws the reads not begun and waits for those under way.
    ~TileDiskReads();
    TileDiskReads(const TileDiskReads&) = delete;
    TileDiskReads& operator=(const TileDiskReads&) = delete;

    // Queues the read of the tile's file unless it is queued, under way, read and not taken, or known to
    // be no tile.
    void Ask(const TileIndex& key, const QString& path);
    // Whether the tile was asked for and its picture is not yet taken.
    bool Unsettled(const TileIndex& key) const;
    // Whether the tile's file was read, is no tile and was reported so by TakeRead.
    bool IsNoTile(const TileIndex& key) const;
    // The pictures read since the last call, handed over; the files found to be no tile are kept as such.
    std::vector<std::pair<TileIndex, QImage>> TakeRead();
    // How many tiles were asked for and are not yet taken (read or not).
    int UnsettledCount() const;

    void Withdraw();
    // Everything dropped: the queue, the pictures read, the files known to be no tile, the reads under way.
    void Forget();

private:
    void Work();

    TileAsker& m_asker;
    const int m_threads;
    mutable std::mutex m_lock;
    std::deque<std::pair<TileIndex, QString>> m_queue;
    std::unordered_set<TileIndex, TileIndexHasher> m_asked;  // queued or under way
    std::unordered_map<TileIndex, QImage, TileIndexHasher> m_read;  // a null picture: no tile
    std::unordered_set<TileIndex, TileIndexHasher> m_noTiles;
    std::uint64_t m_generation = 0;  // a read under way across a Forget is dropped
    int m_working = 0;
    QThreadPool m_pool;
};

}  // namespace fe::geo
