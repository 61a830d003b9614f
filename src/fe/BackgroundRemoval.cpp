#include "fe/BackgroundRemoval.h"

#include <QDir>
#include <QFile>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace fe {
namespace {

struct Removal
{
    std::vector<QString> files;
    QString folder;
};

void Remove(const Removal& removal)
{
    for (const QString& file : removal.files)
        QFile::remove(file);
    // Links inside are removed as files: removeRecursively never follows a link to a folder.
    if (!removal.folder.isEmpty())
        QDir(removal.folder).removeRecursively();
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
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty())
                return;
            const Removal removal = std::move(m_queue.front());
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
    bool m_stop = false;
    std::thread m_worker;
};

Remover& TheRemover()
{
    static Remover remover;
    return remover;
}

}  // namespace

void RemoveFilesLater(std::vector<QString> files)
{
    if (!files.empty())
        TheRemover().Add({std::move(files), QString()});
}

void RemoveFolderLater(const QString& folder)
{
    if (!folder.isEmpty())
        TheRemover().Add({{}, folder});
}

void WaitForRemovals()
{
    TheRemover().Wait();
}

}  // namespace fe
