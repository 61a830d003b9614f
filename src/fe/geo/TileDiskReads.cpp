/*
 * Keeps a queue of tile file reads under one mutex and runs at most m_threads pool tasks that
 * drain it, reading and converting each picture with the lock released. A finished read moves its
 * key from m_asked to m_read. m_generation, raised by Forget, lets a worker drop a result whose
 * read began before the clear.
 */
#include "fe/geo/TileDiskReads.h"

#include "fe/geo/TilePicture.h"
#include "fe/geo/TileService.h"

namespace fe::geo {

TileDiskReads::TileDiskReads(TileAsker& asker, int threads) : m_asker(asker), m_threads(std::max(1, threads))
{
    m_pool.setMaxThreadCount(m_threads);
}

TileDiskReads::~TileDiskReads()
{
    Forget();
    // Forget has emptied the queue, so each worker ends after the read it has already begun.
    m_pool.waitForDone();
}

void TileDiskReads::Ask(const TileIndex& key, const QString& path)
{
    {
        const std::lock_guard lock(m_lock);
        if (m_asked.count(key) || m_read.count(key) || m_noTiles.count(key))
            return;
        m_asked.insert(key);
        m_queue.emplace_back(key, path);
        // A worker loops until the queue is empty, so a new task starts only while fewer than
        // m_threads are working. m_working is checked and changed under the lock, so a key is
        // never left queued with no worker.
        if (m_working >= m_threads)
            return;
        ++m_working;
    }
    m_pool.start([this] { Work(); });
}

bool TileDiskReads::Unsettled(const TileIndex& key) const
{
    const std::lock_guard lock(m_lock);
    return m_asked.count(key) || m_read.count(key);
}

bool TileDiskReads::IsNoTile(const TileIndex& key) const
{
    const std::lock_guard lock(m_lock);
    return m_noTiles.count(key) != 0;
}

std::vector<std::pair<TileIndex, QImage>> TileDiskReads::TakeRead()
{
    std::vector<std::pair<TileIndex, QImage>> read;
    const std::lock_guard lock(m_lock);
    read.reserve(m_read.size());
    for (auto& [key, picture] : m_read) {
        if (picture.isNull())
            m_noTiles.insert(key);
        else
            read.emplace_back(key, std::move(picture));
    }
    m_read.clear();
    return read;
}

int TileDiskReads::UnsettledCount() const
{
    const std::lock_guard lock(m_lock);
    return int(m_asked.size() + m_read.size());
}

void TileDiskReads::Withdraw()
{
    const std::lock_guard lock(m_lock);
    // Only keys not yet begun are forgotten: a key under way stays in m_asked until its worker
    // settles it.
    for (const auto& [key, path] : m_queue)
        m_asked.erase(key);
    m_queue.clear();
}

void TileDiskReads::Forget()
{
    const std::lock_guard lock(m_lock);
    m_queue.clear();
    m_asked.clear();
    m_read.clear();
    m_noTiles.clear();
    ++m_generation;
}

void TileDiskReads::Work()
{
    std::unique_lock lock(m_lock);
    while (!m_queue.empty()) {
        auto [key, path] = std::move(m_queue.front());
        m_queue.pop_front();
        const std::uint64_t generation = m_generation;
        lock.unlock();
        QImage picture = ReadTilePicture(path);
        if (!picture.isNull())
            picture = TileForDrawing(std::move(picture));
        lock.lock();
        // A Forget came during this read: the picture is dropped and the key stays forgotten.
        if (generation != m_generation)
            continue;
        m_asked.erase(key);
        m_read.emplace(key, std::move(picture));
        // Called with the lock held, so the asker must not call back into this object.
        m_asker.TileSettled(QString());
    }
    --m_working;
}

}  // namespace fe::geo
