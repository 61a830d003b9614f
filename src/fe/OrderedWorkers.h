#pragma once

#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "fe/PumpMessages.h"

namespace fe {

// How a run of OrderedWorkers is held back.
struct OrderedWorkOptions
{
    // The number of workers: 0 one per core; 1 (or a run of one item) starts none, and Take makes every
    // item on the caller's thread.
    int threads = 0;
    // The cost of each item (one per item; empty: no budget) and the budget: a worker takes up an item only
    // while the costs in hand and its own fit in the budget, or when nothing else is in hand, so an item
    // costlier than the budget is made alone.
    std::vector<qint64> costs;
    qint64 budget = 0;
    // While Take waits for a worker it lets the application's events through (PumpMessages), so that a
    // progress window keeps drawing and its cancel button is seen.
    bool letEventsThrough = false;
};

// Makes the items of a run on worker threads ahead of the caller, who takes them one at a time in run order:
// the workers do the work that does not decide anything, the caller keeps every decision, in order. So the
// result is the same whatever the number of workers.
//
// The maker is called with an item's place in the run, on any thread and several at once: it reads only
// what stays unchanged while the workers last, and it must not throw. Workers run at most two items a
// worker ahead of the last one taken, so memory stays flat with the length of the run; with a budget, the
// costs of the items being made and made but not taken stay within it. `kept` tells how much of its cost a
// made item still holds until it is taken (none given: all of it).
template <class T>
class OrderedWorkers
{
public:
    using Maker = std::function<T(qsizetype index)>;
    using Kept = std::function<qint64(const T& item, qint64 cost)>;

    OrderedWorkers(qsizetype count, Maker maker, OrderedWorkOptions options, Kept kept = {})
        : m_count(std::max<qsizetype>(0, count)),
          m_maker(std::move(maker)),
          m_kept(std::move(kept)),
          m_options(std::move(options)),
          m_slots(static_cast<size_t>(m_count))
    {
        int threads = m_options.threads;
        if (threads <= 0)
            threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        threads = static_cast<int>(std::min<qsizetype>(threads, m_count));
        if (threads <= 1)
            return;
        // Two items a worker keep every worker busy while the caller handles the one it took.
        m_ahead = 2 * qsizetype(threads);
        m_workers.reserve(static_cast<size_t>(threads));
        for (int i = 0; i < threads; ++i)
            m_workers.emplace_back([this] { Work(); });
    }
    OrderedWorkers(const OrderedWorkers&) = delete;
    OrderedWorkers& operator=(const OrderedWorkers&) = delete;
    ~OrderedWorkers() { (void)Stop(); }

    int Workers() const { return int(m_workers.size()); }

    // The item at the index (0 to count - 1; outside it a default item), taken in increasing order, each
    // once: an index behind the last one taken gives a default item, and the items of skipped places are
    // dropped. Without workers the caller's thread makes it, as it does when Stop comes while Take waits.
    T Take(qsizetype index)
    {
        if (index < 0 || index >= m_count)
            return T{};
        if (m_workers.empty())
            return m_maker(index);
        std::unique_lock lock(m_mutex);
        if (index < m_taken)
            return T{};  // taken once already
        // Places skipped by the caller no longer hold the workers back, nor the budget.
        for (qsizetype k = m_taken; k < index; ++k)
            Drop(m_slots[static_cast<size_t>(k)]);
        m_taken = index;
        m_nextToMake = std::max(m_nextToMake, index);
        WakeAWorkerIfWorkIsOpen();
        Slot& slot = m_slots[static_cast<size_t>(index)];
        const auto ended = [&] { return slot.ready || m_stopping; };
        if (m_options.letEventsThrough) {
            // How long Take waits for a worker before it lets events through again.
            constexpr std::chrono::milliseconds kEventSlice(50);
            while (!m_itemReady.wait_for(lock, kEventSlice, ended)) {
                lock.unlock();
                PumpMessages();
                lock.lock();
            }
        } else {
            m_itemReady.wait(lock, ended);
        }
        if (!slot.ready) {
            lock.unlock();
            return m_maker(index);  // stopped meanwhile
        }
        T item = std::move(slot.item);
        Drop(slot);
        m_taken = index + 1;
        WakeAWorkerIfWorkIsOpen();
        return item;
    }

    // Stops the workers after the item each has in hand and gives back the items made and not taken, in
    // run order. After it Take makes every item on the caller's thread; a Take that waits for its item on
    // another thread meanwhile makes it there.
    std::vector<T> Stop()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_workOpen.notify_all();
        m_itemReady.notify_all();
        for (std::thread& worker : m_workers)
            worker.join();
        m_workers.clear();
        const std::lock_guard lock(m_mutex);
        std::vector<T> left;
        for (Slot& slot : m_slots) {
            if (slot.ready)
                left.push_back(std::move(slot.item));
            slot = Slot();
        }
        m_inHand = 0;
        return left;
    }

private:
    struct Slot
    {
        bool ready = false;
        T item{};
        qint64 held = 0;  // the budget the made item still holds
    };

    qint64 CostOf(qsizetype index) const
    {
        return static_cast<size_t>(index) < m_options.costs.size()
                   ? m_options.costs[static_cast<size_t>(index)]
                   : 0;
    }

    // Under m_mutex: empties a slot and gives back the budget it held.
    void Drop(Slot& slot)
    {
        m_inHand -= slot.held;
        slot = Slot();
    }

    // Under m_mutex: whether a worker may take up the next item now.
    bool MayTakeUpNext() const
    {
        if (m_nextToMake >= m_count || m_nextToMake >= m_taken + m_ahead)
            return false;
        return m_options.costs.empty() || m_inHand == 0 ||
               m_inHand + CostOf(m_nextToMake) <= m_options.budget;
    }

    // Under m_mutex: wakes one waiting worker when one may take up the next item. Each worker that takes one
    // up passes the wake on while more may be taken, so a change wakes only the workers it gives work to,
    // not every worker and the caller.
    void WakeAWorkerIfWorkIsOpen()
    {
        if (m_nextToMake >= m_count)
            m_workOpen.notify_all();  // nothing is left to make: the waiting workers end
        else if (MayTakeUpNext())
            m_workOpen.notify_one();
    }

    void Work()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_workOpen.wait(lock,
                            [this] { return m_stopping || m_nextToMake >= m_count || MayTakeUpNext(); });
            if (m_stopping || m_nextToMake >= m_count)
                return;
            const qsizetype index = m_nextToMake++;
            const qint64 cost = CostOf(index);
            m_inHand += cost;
            WakeAWorkerIfWorkIsOpen();
            lock.unlock();
            T item = m_maker(index);
            const qint64 held = m_kept ? std::clamp<qint64>(m_kept(item, cost), 0, cost) : cost;
            lock.lock();
            m_inHand -= cost - held;
            Slot& slot = m_slots[static_cast<size_t>(index)];
            slot.item = std::move(item);
            slot.held = held;
            slot.ready = true;
            if (index < m_taken)
                Drop(slot);  // skipped while it was made
            else if (index == m_taken)
                m_itemReady.notify_all();  // the item the caller waits for
            // The budget the item no longer holds may let another worker take up the next one.
            WakeAWorkerIfWorkIsOpen();
        }
    }

    const qsizetype m_count;
    const Maker m_maker;
    const Kept m_kept;
    const OrderedWorkOptions m_options;

    std::mutex m_mutex;                   // guards everything below
    std::condition_variable m_workOpen;   // workers wait here for an item they may take up
    std::condition_variable m_itemReady;  // the caller waits here for the item it takes
    std::vector<Slot> m_slots;            // one per item; emptied once taken
    qsizetype m_nextToMake = 0;           // the next item a worker takes up
    qsizetype m_taken = 0;                // items handed to the caller (or skipped) so far
    qsizetype m_ahead = 0;                // how far past m_taken the workers may run
    qint64 m_inHand = 0;                  // the budget held by items being made or made and not taken
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

}  // namespace fe
