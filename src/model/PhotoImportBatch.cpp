// Photo import of many files: reading and reducing on worker threads, storing in file order.
#include "model/PhotoImportBatch.h"

#include <QFileInfo>
#include <algorithm>
#include <new>

#include "fe/SyncFileSystem.h"
#include "fe/img/ExifSupport.h"
#include "model/Project.h"

PhotoImportBatch::PhotoImportBatch(Project& project, QStringList files, int threads, qint64 memoryBudget)
    : m_project(project),
      m_files(std::move(files)),
      m_dateFilter(project.importSettings.dateFilter != 0),
      m_fromDate(project.importSettings.fromDate),
      m_toDate(project.importSettings.toDate),
      m_folders(project.Folders()),
      m_budget(memoryBudget),
      m_slots(static_cast<size_t>(m_files.size()))
{
    RemoveStagedLeftovers(m_folders);
    m_costs.reserve(static_cast<size_t>(m_files.size()));
    for (const QString& file : m_files)
        m_costs.push_back(std::clamp<qint64>(QFileInfo(file).size(), 0, fe::img::kMaxPhotoBytes));
    if (threads <= 0)
        threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (m_files.size() <= 1)
        return;
    try {
        m_flusher = std::thread([this] { FlushWhileWorking(); });
    } catch (const std::system_error&) {
        // Without a flusher the closing flush does all of it.
    }
    if (threads == 1)
        return;
    // The EXIF library's one-time set-up is not safe to race.
    fe::img::InitExifLibrary();
    threads = static_cast<int>(std::min<qsizetype>(threads, m_files.size()));
    // Two files a worker keep every worker busy while the caller stores; each prepared photo holds
    // its file's bytes until stored.
    m_ahead = 2 * qsizetype(threads);
    m_workers.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i)
        m_workers.emplace_back([this] { Work(); });
}

PhotoImportBatch::~PhotoImportBatch()
{
    (void)Finish();
}

int PhotoImportBatch::Finish()
{
    if (m_finished)
        return 0;
    m_finished = true;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    if (m_flusher.joinable())
        m_flusher.join();
    for (Slot& slot : m_slots)
        DropStagedFiles(slot.photo);
    m_next = m_files.size();
    const std::vector<std::int32_t> lost = FlushStoredPhotos(m_folders, m_stored);
    m_stored.clear();
    for (const std::int32_t id : lost)
        (void)m_project.DeletePhoto(id);
    return int(lost.size());
}

PreparedPhoto PhotoImportBatch::Prepare(qsizetype index, bool stage) const
{
    PreparedPhoto photo;
    try {
        photo = PreparePhoto(m_files[index], m_dateFilter ? &m_fromDate : nullptr,
                             m_dateFilter ? &m_toDate : nullptr);
        if (stage)
            StagePreparedPhoto(photo, m_folders);
    } catch (const std::bad_alloc&) {
        // The photo's memory could not be had (a huge file, other programs): this photo is refused, the
        // rest of the batch goes on.
        DropStagedFiles(photo);
        photo = PreparedPhoto();
        photo.refusal = PhotoRefusal::OutOfMemory;
    }
    return photo;
}

bool PhotoImportBatch::MayTakeUpNext() const
{
    if (m_nextToPrepare >= m_files.size() || m_nextToPrepare >= m_taken + m_ahead)
        return false;
    return m_inHand == 0 || m_inHand + m_costs[static_cast<size_t>(m_nextToPrepare)] <= m_budget;
}

void PhotoImportBatch::Work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock,
                       [this] { return m_stopping || m_nextToPrepare >= m_files.size() || MayTakeUpNext(); });
        if (m_stopping || m_nextToPrepare >= m_files.size())
            return;
        const qsizetype index = m_nextToPrepare++;
        const qint64 cost = m_costs[static_cast<size_t>(index)];
        m_inHand += cost;
        lock.unlock();
        PreparedPhoto photo = Prepare(index, true);
        // A staged photo no longer holds its bytes; one that could not be staged keeps them until taken.
        const qint64 held = std::min(cost, qint64(photo.bytes.size()));
        lock.lock();
        m_inHand -= cost - held;
        Slot& slot = m_slots[static_cast<size_t>(index)];
        slot.photo = std::move(photo);
        slot.held = held;
        slot.ready = true;
        m_unflushed = m_unflushed || !slot.photo.staged[0].isEmpty();
        m_changed.notify_all();
    }
}

void PhotoImportBatch::FlushWhileWorking()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_unflushed; });
        if (m_stopping)
            return;
        m_unflushed = false;
        const auto started = std::chrono::steady_clock::now();
        lock.unlock();
        // Only a head start: its result does not matter, Finish's flush is the one that counts.
        (void)fe::SyncFileSystemOf(m_folders.photo);
        lock.lock();
        m_changed.wait_until(lock, started + kImportFlushInterval, [this] { return m_stopping; });
    }
}

PreparedPhoto PhotoImportBatch::Take(qsizetype index)
{
    if (m_workers.empty())
        return Prepare(index, false);
    std::unique_lock lock(m_mutex);
    Slot& slot = m_slots[static_cast<size_t>(index)];
    m_changed.wait(lock, [&] { return slot.ready; });
    PreparedPhoto photo = std::move(slot.photo);
    m_inHand -= slot.held;
    slot = Slot();
    m_taken = index + 1;
    m_changed.notify_all();
    return photo;
}

bool PhotoImportBatch::ImportNext()
{
    if (AtEnd() || m_finished)
        return false;
    const qsizetype index = m_next++;
    PreparedPhoto photo = Take(index);
    m_lastRefusal = photo.refusal;
    // The duplicate check sees every photo imported before this file, as a one-by-one import does.
    if (photo.accepted && m_project.IsDuplicatePhoto(m_files[index], &photo.record))
        m_lastRefusal = PhotoRefusal::AlreadyInProject;
    else if (photo.accepted && !m_project.photos.HasFreeId())
        m_lastRefusal = PhotoRefusal::NoIdLeft;
    if (m_lastRefusal != PhotoRefusal::None) {
        DropStagedFiles(photo);
        return false;
    }
    if (!m_project.AppendPreparedPhoto(photo)) {
        m_lastRefusal = PhotoRefusal::NotStored;
        return false;
    }
    m_stored.push_back(m_project.photos.photos.back().id);
    {
        // The photo's files are in place under their names: the flusher takes them (and the names) next.
        std::lock_guard lock(m_mutex);
        m_unflushed = true;
    }
    m_changed.notify_all();
    return true;
}
