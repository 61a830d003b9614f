// Photo pictures of a report made on worker threads, handed to the writer in order.
#include "report/PhotoPicturePool.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "fe/PumpMessages.h"

namespace {

// How long Take waits for a worker before it lets events through again.
constexpr std::chrono::milliseconds kEventSlice(50);

}  // namespace

PhotoPicturePool::PhotoPicturePool(qsizetype count, Maker maker, int threads)
    : m_count(std::max<qsizetype>(0, count)), m_maker(std::move(maker)), m_slots(static_cast<size_t>(m_count))
{
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = static_cast<int>(std::min<qsizetype>(threads, m_count));
    if (threads <= 1)
        return;
    // Two pictures a worker keep every worker busy while the caller places; a waiting picture is a file.
    m_ahead = 2 * qsizetype(threads);
    m_workers.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { Work(); });
}

PhotoPicturePool::~PhotoPicturePool()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

PhotoPicture PhotoPicturePool::Make(qsizetype index) const
{
    try {
        return m_maker(index);
    } catch (const std::exception&) {
        return {};
    }
}

void PhotoPicturePool::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] {
            return m_stopping || m_nextToMake >= m_count || m_nextToMake < m_taken + m_ahead;
        });
        if (m_stopping || m_nextToMake >= m_count)
            return;
        const qsizetype index = m_nextToMake++;
        lock.unlock();
        PhotoPicture picture = Make(index);
        lock.lock();
        Slot& slot = m_slots[static_cast<size_t>(index)];
        slot.picture = std::move(picture);
        slot.ready = true;
        m_changed.notify_all();
    }
}

PhotoPicture PhotoPicturePool::Take(qsizetype index)
{
    if (index < 0 || index >= m_count)
        return {};
    if (m_workers.empty())
        return Make(index);
    std::unique_lock lock(m_mutex);
    if (index < m_taken)
        return {};  // taken once already
    // Places skipped by the caller no longer hold the workers back.
    m_taken = index;
    m_nextToMake = std::max(m_nextToMake, index);
    m_changed.notify_all();
    Slot& slot = m_slots[static_cast<size_t>(index)];
    while (!m_changed.wait_for(lock, kEventSlice, [&] { return slot.ready; })) {
        lock.unlock();
        PumpMessages();
        lock.lock();
    }
    PhotoPicture picture = std::move(slot.picture);
    slot = Slot();
    m_taken = index + 1;
    m_changed.notify_all();
    return picture;
}
