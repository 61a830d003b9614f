#include "fe/BackgroundRemoval.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace fe {
namespace {

// What was handed over, held since: the folders are open, the files named inside their held folders.
struct Removal
{
    HeldFiles files;
    HeldTree folder;
};

void Remove(Removal& removal)
{
    removal.files.Remove();
    (void)removal.folder.Remove();
}

// The one thread of the removals, started when the first is handed over and ended with the program
// once the queue is empty.
class Remover
{
public:
    ~Remover()
    {
        {
            const std::lock_guard lock(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }

    void Add(Removal removal)
    {
        {
            std::unique_lock lock(m_lock);
            if (!m_worker.joinable() && !m_stop) {
                try {
                    m_worker = std::thread([this] { Work(); });
                } catch (const std::system_error&) {
                    // No thread to be had: removed here.
                    lock.unlock();
                    Remove(removal);
                    return;
                }
            }
            m_queue.push_back(std::move(removal));
            ++m_added;
        }
        m_wake.notify_all();
    }

    void HoldBack(bool hold)
    {
        {
            const std::lock_guard lock(m_lock);
            m_heldBack += hold ? 1 : -1;
        }
        m_wake.notify_all();
    }

    void Wait()
    {
        std::unique_lock lock(m_lock);
        const unsigned long long target = m_added;
        m_done.wait(lock, [&] { return m_finished >= target || !m_worker.joinable(); });
    }

private:
    void Work()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            // The program's end does not wait for a hold.
            m_wake.wait(lock, [this] { return m_stop || (!m_queue.empty() && m_heldBack == 0); });
            if (m_queue.empty())
                return;
            Removal removal = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            Remove(removal);
            lock.lock();
            ++m_finished;
            m_done.notify_all();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::deque<Removal> m_queue;
    unsigned long long m_added = 0;
    unsigned long long m_finished = 0;
    int m_heldBack = 0;
    bool m_stop = false;
    std::thread m_worker;
};

Remover& TheRemover()
{
    static Remover remover;
    return remover;
}

}  // namespace

void RemoveFilesLater(const std::vector<QString>& files)
{
    HeldFiles held(files);
    if (!held.IsEmpty())
        TheRemover().Add({std::move(held), HeldTree()});
}

void RemoveFolderLater(const QString& folder)
{
    RemoveFolderLater(HeldTree(folder));
}

void RemoveFolderLater(HeldTree folder)
{
    if (folder.IsHeld())
        TheRemover().Add({HeldFiles(), std::move(folder)});
}

void WaitForRemovals()
{
    TheRemover().Wait();
}

RemovalsHeldBack::RemovalsHeldBack()
{
    TheRemover().HoldBack(true);
}

RemovalsHeldBack::~RemovalsHeldBack()
{
    TheRemover().HoldBack(false);
}

}  // namespace fe
