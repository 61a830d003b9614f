/*
 * Caches thumbnail pictures of one cell size; worker threads read them, and the least recently
 * shown are evicted first. Reset sets the folder and cell and bumps a generation. Want queues the
 * ids that are neither held nor already on their way. Each worker in Work pops an id, reads the
 * file outside the lock, files the picture in m_done and posts one queued TakeReads at a time.
 * TakeReads, on the window's thread, moves the pictures into m_held, trims to capacity and emits
 * Arrived. The generation tags every read so that one begun before a Reset is dropped.
 */
#include "app/thumbs/ThumbPictures.h"

#include <QMetaObject>
#include <algorithm>
#include <utility>

#include "app/thumbs/ThumbCell.h"
#include "model/PhotoRecord.h"

namespace app {
namespace {

// Workers enough to read a screenful at once without taking the machine.
int WorkerCount()
{
    // hardware_concurrency may report 0, which the clamp raises to 1; 16 hardware threads give 8,
    // which is held to 4.
    return int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
}

// The least capacity: more than any screen shows at once.
constexpr int kLeastCapacity = 128;

}  // namespace

ThumbPictures::ThumbPictures() : ThumbPictures(LoadPlainThumb, WorkerCount()) {}

// Threads start in the body, once every member they use exists. A failure to start one ends the
// loop and keeps the threads already running; with none running, Want reads on the caller's
// thread.
ThumbPictures::ThumbPictures(Reader read, int workers) : m_read(std::move(read))
{
    for (int k = 0; k < std::max(1, workers); ++k) {
        try {
            m_workers.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
            break;
        }
    }
}

ThumbPictures::~ThumbPictures()
{
    {
        // m_stop is set under the lock so that no worker can test the predicate and then miss the
        // wake; join waits for any read in progress to end.
        const std::lock_guard lock(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

void ThumbPictures::Reset(const QString& folder, QSize cell)
{
    m_held.clear();
    m_held.squeeze();
    // Capacity comes from the budget at 3 bytes a pixel. A 320x240 cell takes 230400 bytes, giving
    // 291 pictures, and 65x48 gives 7169; the capacity is never below 128.
    const qint64 bytes = std::max<qint64>(1, qint64(cell.width()) * cell.height() * 3);
    m_capacity = int(std::max<qint64>(kLeastCapacity, kBudgetBytes / bytes));
    const std::lock_guard lock(m_lock);
    // Reads already in flight are not cancelled: their workers drop the pictures once they see
    // that the generation changed.
    ++m_generation;
    m_folder = folder;
    m_cell = cell;
    m_queue.clear();
    m_done.clear();
}

const QImage* ThumbPictures::Find(std::int32_t photoId)
{
    const auto held = m_held.find(photoId);
    if (held == m_held.end())
        return nullptr;
    // The clock stamp makes this picture the last to go in Trim. The pointer is good only until
    // m_held next changes.
    held->shown = ++m_clock;
    return &held->picture;
}

void ThumbPictures::Want(const std::vector<std::int32_t>& photoIds)
{
    {
        const std::lock_guard lock(m_lock);
        // The queue is replaced, not added to. An id is queued only when it is not held, not being
        // read and not waiting in m_done under the current generation.
        m_queue.clear();
        for (std::int32_t id : photoIds) {
            // A read begun before the last Reset brings nothing (its picture is dropped): the photo is read
            // again.
            const auto current = [this, id](const Read& read) {
                return read.photoId == id && read.generation == m_generation;
            };
            if (!m_held.contains(id) && std::none_of(m_inFlight.begin(), m_inFlight.end(), current) &&
                std::none_of(m_done.begin(), m_done.end(), current))
                m_queue.push_back(id);
        }
        if (m_queue.empty())
            return;
    }
    // With no workers, Work reads the whole queue here, and TakeReads emits Arrived before Want
    // returns.
    if (m_workers.empty()) {
        // No thread could be had: the cells' pictures are read here.
        Work();
        TakeReads();
        return;
    }
    m_wake.notify_all();
}

bool ThumbPictures::Reading() const
{
    const std::lock_guard lock(m_lock);
    return !m_queue.empty() || !m_inFlight.empty() || !m_done.empty();
}

void ThumbPictures::Work()
{
    // When alone, Work must return on an empty queue, since nothing else would fill the queue
    // while it waits.
    const bool alone = m_workers.empty();
    std::unique_lock lock(m_lock);
    for (;;) {
        if (alone && m_queue.empty())
            return;
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        const std::int32_t id = m_queue.front();
        m_queue.pop_front();
        const std::uint64_t generation = m_generation;
        // Generation, path and cell are copied under the lock and the file is read without it, so
        // Want and Reset never wait on a file read.
        const QString path = m_folder + PhotoFileName(id);
        const QSize cell = m_cell;
        m_inFlight.push_back({generation, id, QImage()});
        lock.unlock();
        QImage picture = m_read(path, cell);
        lock.lock();
        m_inFlight.erase(std::find_if(m_inFlight.begin(), m_inFlight.end(), [&](const Read& read) {
            return read.photoId == id && read.generation == generation;
        }));
        if (generation != m_generation)
            continue;
        m_done.push_back({generation, id, std::move(picture)});
        // Only one queued TakeReads exists at a time; reads that finish before it runs join m_done
        // and are taken by the same call.
        if (!m_taking && !alone) {
            m_taking = true;
            QMetaObject::invokeMethod(this, &ThumbPictures::TakeReads, Qt::QueuedConnection);
        }
    }
}

void ThumbPictures::TakeReads()
{
    std::vector<Read> done;
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(m_lock);
        // m_taking is cleared in the same locked step as the swap, so a read that finishes after
        // the swap posts a new call.
        m_taking = false;
        done.swap(m_done);
        generation = m_generation;
    }
    std::vector<std::int32_t> arrived;
    for (Read& read : done) {
        if (read.generation != generation)
            continue;
        ++m_reads;
        m_held.insert(read.photoId, HeldPicture{std::move(read.picture), ++m_clock});
        arrived.push_back(read.photoId);
    }
    Trim();
    if (!arrived.empty())
        emit Arrived(arrived);
}

void ThumbPictures::Trim()
{
    // Example: with capacity 291 and 300 held, 9 + 29 = 38 are dropped, leaving 262. nth_element
    // puts the smallest stamps first, and those are removed.
    if (m_held.size() <= m_capacity)
        return;
    std::vector<std::pair<std::uint64_t, std::int32_t>> ages;
    ages.reserve(size_t(m_held.size()));
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        ages.emplace_back(it->shown, it.key());
    // A tenth more than needed goes at once, so that the sort is not paid for every few pictures.
    const size_t drop = size_t(m_held.size() - m_capacity) + size_t(m_capacity / 10);
    std::nth_element(ages.begin(), ages.begin() + std::ptrdiff_t(std::min(drop, ages.size()) - 1), ages.end());
    for (size_t k = 0; k < std::min(drop, ages.size()); ++k)
        m_held.remove(ages[k].second);
}

}  // namespace app
