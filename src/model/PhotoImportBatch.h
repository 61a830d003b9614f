#pragma once

#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fe/OrderedWorkers.h"
#include "model/PhotoImport.h"
#include "model/ProjectFolders.h"

struct Project;

// Imports a list of photo files into a project one file at a time, in file order, while worker threads
// read, check and reduce the next files ahead (PreparePhoto) and write their copies and thumbnails to
// temporary files (StagePreparedPhoto). Everything that decides stays on the caller's thread and
// in file order: the duplicate check, the id, the renaming of the staged files to it and the record. So the
// same files give the same ids, records and files as importing them one by one with Project::ImportPhoto,
// whatever the number of threads.
//
// Files are written without a flush each; Finish (or the end of the batch) makes all of them durable at
// once, so the batch must end before the project that names its photos is saved. While the batch runs, a
// flusher thread already flushes the file system each time new files were written (at most every
// kImportFlushInterval), so the disk takes the copies while the next photos are decoded and the last
// flush finds little left to do.
//
// The workers never run more than a few files ahead, so memory stays flat with the length of the list, and
// the files they hold at once are bounded as a whole by a memory budget (a photo is held whole while it is
// read and reduced): a file is taken up only while the bytes of the files in hand and its own fit in the
// budget, or when no other file is in hand, so a file larger than the budget is read alone. A worker that
// runs out of memory refuses its photo (PhotoRefusal::OutOfMemory) instead of ending the program.
// The project's import settings are taken when the batch starts and must not change during it. The
// project must outlive the batch.
// The bytes of photo files the workers of a batch hold at once, at most (but one file larger than it).
inline constexpr qint64 kImportMemoryBudget = qint64(256) << 20;
// The shortest time between the starts of two flushes of a running batch.
inline constexpr std::chrono::milliseconds kImportFlushInterval{50};

class PhotoImportBatch
{
public:
    // threads: the number of workers; 0 takes one per core, 1 does all the work in ImportNext.
    // memoryBudget: see kImportMemoryBudget.
    PhotoImportBatch(Project& project, QStringList files, int threads = 0,
                     qint64 memoryBudget = kImportMemoryBudget);
    PhotoImportBatch(const PhotoImportBatch&) = delete;
    PhotoImportBatch& operator=(const PhotoImportBatch&) = delete;
    // Stops the workers after the file each has in hand; files not imported by then leave no trace (their
    // staged files are removed). Then finishes, when Finish was not called.
    ~PhotoImportBatch();

    // True once every file was tried.
    bool AtEnd() const { return m_next >= m_files.size(); }
    // The file the next ImportNext tries.
    QString NextFile() const { return AtEnd() ? QString() : m_files[m_next]; }
    // Tries the next file as Project::ImportPhoto does: true when it was appended to the project, false
    // when it was refused (or every file was tried already).
    bool ImportNext();
    // Why the last ImportNext refused its file; None after one that imported it.
    PhotoRefusal LastRefusal() const { return m_lastRefusal; }
    // Stops the workers and makes the files of the photos imported so far durable (FlushStoredPhotos); a
    // photo whose copy could not be made durable is taken out of the project again. The number of photos
    // taken out (0 as a rule). Once finished, ImportNext imports nothing more.
    int Finish();

private:
    // The flusher thread: flushes the file system of the photo folder each time files were written since
    // its last flush, until the batch stops.
    void FlushWhileWorking();
    // Tells the flusher that files were written.
    void MarkUnflushed();
    // Prepares the file (and stages it, on a worker); an allocation failure refuses the photo.
    PreparedPhoto Prepare(qsizetype index, bool stage) const;
    PreparedPhoto Take(qsizetype index);

    Project& m_project;
    const QStringList m_files;
    const bool m_dateFilter;
    const QString m_fromDate;
    const QString m_toDate;
    const ProjectFolders m_folders;
    qsizetype m_next = 0;  // the next file to import; only the caller's thread changes it
    PhotoRefusal m_lastRefusal = PhotoRefusal::None;
    std::vector<std::int32_t> m_stored;  // ids of the photos imported and not yet flushed
    bool m_finished = false;
    // The workers that read, check, reduce and stage the files ahead; each file costs its size when the
    // batch started (at most what is read), and a staged photo no longer holds it.
    std::unique_ptr<fe::OrderedWorkers<PreparedPhoto>> m_workers;

    std::mutex m_flushMutex;  // guards the two flags below
    std::condition_variable m_flushWake;
    bool m_flushStopping = false;
    bool m_unflushed = false;  // files were written since the flusher's last flush began
    std::thread m_flusher;
};
