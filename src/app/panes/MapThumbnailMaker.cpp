#include "app/panes/MapThumbnailMaker.h"

#include <QMetaObject>
#include <QPointer>
#include <system_error>

#include "app/panes/MapThumbnails.h"

namespace app {

namespace {

// The parts of a map its thumbnail is drawn from: the kind, the stored picture's name and size, the web
// box and zoom, the output frame. Its placed photos, texts and sheets stay behind, so that a job costs
// the same however many photos the map holds.
LocationMap DrawnPartsOf(const LocationMap& map)
{
    LocationMap drawn(map.id);
    drawn.kind = map.kind;
    drawn.pictureFormat = map.pictureFormat;
    drawn.pictureWidth = map.pictureWidth;
    drawn.pictureHeight = map.pictureHeight;
    drawn.box = map.box;
    drawn.frame = map.frame;
    drawn.tileZoom = map.tileZoom;
    return drawn;
}

}  // namespace

MapThumbnailMaker::MapThumbnailMaker(QObject& receiver, std::function<void(Made)> made)
    : m_receiver(receiver), m_made(std::move(made))
{
}

MapThumbnailMaker::~MapThumbnailMaker()
{
    {
        const std::lock_guard lock(m_lock);
        m_stop = true;
        m_unfinished -= int(m_jobs.size());
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

MapThumbnailMaker::Job MapThumbnailMaker::JobOf(const Project& project, int index,
                                                const AppSettings& settings, QSize size, int row,
                                                std::uint64_t generation)
{
    Job job;
    job.row = row;
    job.generation = generation;
    job.size = size;
    job.map.folder = project.folder;
    job.map.name = project.name;
    if (project.maps.IsValidIndex(index))
        job.map.maps.maps.push_back(DrawnPartsOf(project.maps.maps[size_t(index)]));
    job.tiles.tileCacheFolder = settings.tileCacheFolder;
    job.tiles.tileSites = settings.tileSites;
    return job;
}

MapThumbnailMaker::Made MapThumbnailMaker::Make(const Job& job)
{
    Made made;
    made.row = job.row;
    made.generation = job.generation;
    if (job.map.maps.maps.empty())
        return made;
    const LocationMap& map = job.map.maps.maps.front();
    if (map.IsPictureMap())
        made.thumbnail = PictureMapThumbnail(job.map, 0, job.size);
    else if (map.IsWebMap())
        made.thumbnail = WebMapThumbnail(job.map, 0, job.size, job.tiles, &made.comingInto);
    return made;
}

void MapThumbnailMaker::Add(Job job)
{
    {
        std::unique_lock lock(m_lock);
        if (!m_worker.joinable()) {
            try {
                m_worker = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                // No thread to be had: made here.
                lock.unlock();
                m_made(Make(job));
                return;
            }
        }
        m_jobs.push_back(std::move(job));
        ++m_unfinished;
    }
    m_wake.notify_all();
}

void MapThumbnailMaker::Clear()
{
    const std::lock_guard lock(m_lock);
    m_unfinished -= int(m_jobs.size());
    m_jobs.clear();
}

void MapThumbnailMaker::Work()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            return;
        const Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        Made made = Make(job);
        // Handed over on the receiver's thread; dropped with the receiver, which owns the maker.
        QMetaObject::invokeMethod(
            &m_receiver,
            [this, made = std::move(made)]() mutable {
                --m_unfinished;
                m_made(std::move(made));
            },
            Qt::QueuedConnection);
        lock.lock();
    }
}

}  // namespace app
