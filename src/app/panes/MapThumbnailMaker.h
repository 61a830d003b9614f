#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "model/AppSettings.h"
#include "model/Project.h"

namespace app {

// Makes the map pane's thumbnails on a thread of its own, one after another, so that a project of many
// maps opens without the window waiting for their tiles and pictures: each thumbnail made is handed to
// `made` on the thread of `receiver` (the window's). Jobs not yet begun are dropped by Clear and when the
// maker goes; one under way is finished first.
class MapThumbnailMaker
{
public:
    struct Job
    {
        int row = 0;
        std::uint64_t generation = 0;  // handed back, to tell a thumbnail of a map that changed since
        Project map;                   // the project's folders and the drawn parts of the one map (index 0)
        AppSettings tiles;             // the tile cache folder and sites of a web map
        QSize size;
    };
    struct Made
    {
        int row = 0;
        std::uint64_t generation = 0;
        QImage thumbnail;    // null when it could not be made
        QString comingInto;  // where missing tiles of a web map will arrive; empty when none come
    };

    MapThumbnailMaker(QObject& receiver, std::function<void(Made)> made);
    ~MapThumbnailMaker();
    MapThumbnailMaker(const MapThumbnailMaker&) = delete;
    MapThumbnailMaker& operator=(const MapThumbnailMaker&) = delete;

    // The job of a map of the project: its row and generation, made of a copy of what it needs.
    static Job JobOf(const Project& project, int index, const AppSettings& settings, QSize size, int row,
                     std::uint64_t generation);
    // Makes the thumbnail of the job, on the calling thread.
    static Made Make(const Job& job);

    void Add(Job job);
    void Clear();
    // Whether thumbnails asked for are still being made or on their way to the receiver.
    bool Busy() const { return m_unfinished.load() > 0; }

private:
    void Work();

    QObject& m_receiver;
    std::function<void(Made)> m_made;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::atomic<int> m_unfinished{0};  // added and not yet handed over or dropped
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace app
