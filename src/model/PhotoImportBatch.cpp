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
      m_folders(project.Folders())
{
    RemoveStagedLeftovers(m_folders);
    fe::OrderedWorkOptions options;
    options.threads = m_files.size() <= 1 ? 1 : threads;
    options.budget = memoryBudget;
    options.costs.reserve(static_cast<size_t>(m_files.size()));
    for (const QString& file : m_files)
        options.costs.push_back(std::clamp<qint64>(QFileInfo(file).size(), 0, fe::img::kMaxPhotoBytes));
    if (m_files.size() > 1) {
        try {
            m_flusher = std::thread([this] { FlushWhileWorking(); });
        } catch (const std::system_error&) {
            // Without a flusher the closing flush does all of it.
        }
        // The EXIF library's one-time set-up is not safe to race.
        fe::img::InitExifLibrary();
    }
    m_workers = std::make_unique<fe::OrderedWorkers<PreparedPhoto>>(
        m_files.size(),
        [this](qsizetype index) {
            PreparedPhoto photo = Prepare(index, true);
            if (!photo.staged[0].isEmpty())
                MarkUnflushed();
            return photo;
        },
        std::move(options),
        // A staged photo no longer holds its bytes; one that could not be staged keeps them until taken.
        [](const PreparedPhoto& photo, qint64 cost) { return std::min(cost, qint64(photo.bytes.size())); });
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
        std::lock_guard lock(m_flushMutex);
        m_flushStopping = true;
    }
    m_flushWake.notify_all();
    for (PreparedPhoto& photo : m_workers->Stop())
        DropStagedFiles(photo);
    if (m_flusher.joinable())
        m_flusher.join();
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

void PhotoImportBatch::MarkUnflushed()
{
    {
        std::lock_guard lock(m_flushMutex);
        m_unflushed = true;
    }
    m_flushWake.notify_all();
}

void PhotoImportBatch::FlushWhileWorking()
{
    std::unique_lock lock(m_flushMutex);
    for (;;) {
        m_flushWake.wait(lock, [this] { return m_flushStopping || m_unflushed; });
        if (m_flushStopping)
            return;
        m_unflushed = false;
        const auto started = std::chrono::steady_clock::now();
        lock.unlock();
        // Only a head start: its result does not matter, Finish's flush is the one that counts.
        (void)fe::SyncFileSystemOf(m_folders.photo);
        lock.lock();
        m_flushWake.wait_until(lock, started + kImportFlushInterval, [this] { return m_flushStopping; });
    }
}

PreparedPhoto PhotoImportBatch::Take(qsizetype index)
{
    // Without workers the photo is read on the caller's thread and stored directly, without staging.
    return m_workers->Workers() == 0 ? Prepare(index, false) : m_workers->Take(index);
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
    // The photo's files are in place under their names: the flusher takes them (and the names) next.
    MarkUnflushed();
    return true;
}
