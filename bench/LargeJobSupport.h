#pragma once

// What the large-job benchmarks share: the application on a display (the one given, or a virtual display
// of its own), the projects made by the tests' generator with tiles for the view, the program started as
// it starts (ProgramRun, with its fonts and settings in a writable folder of the session), the window
// thread's own clock, the memory of the process, and the project's files put out of the page cache.

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTimer>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "LargeProject.h"
#include "OwnMemory.h"
#include "app/Startup.h"
#include "fe/geo/TileIndex.h"

namespace large_job {

constexpr int kQuietMs = 150;     // the window answers again once its timer has kept time this long
constexpr int kLateMs = 40;       // a tick later than this after the one before is a gap
constexpr int kBoundMs = 600000;  // only a hang takes longer

// The display the window shows on: $DISPLAY when there is one, else a virtual display started for the run
// (Xvfb, 1920 × 1080), so that the frame is shown, exposed and painted as the program's own window is.
// $KELVOR_BENCH_PLATFORM=offscreen draws nowhere instead.
inline QApplication& Application(const char* program)
{
    static QApplication* app = [program] {
        static int argc = 1;
        static char* argv[] = {const_cast<char*>(program), nullptr};
        const QByteArray platform = qgetenv("KELVOR_BENCH_PLATFORM");
        if (platform == "offscreen") {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else {
            qputenv("QT_QPA_PLATFORM", "xcb");
            if (qEnvironmentVariableIsEmpty("DISPLAY")) {
                // Left running for the process's life; Xvfb ends with the process that started it.
                static auto* server = new QProcess;
                server->setProgram(QStringLiteral("Xvfb"));
                server->setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                                      QStringLiteral("-screen"), QStringLiteral("0"),
                                      QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                                      QStringLiteral("tcp")});
                server->start();
                if (server->waitForReadyRead(20000)) {
                    const QByteArray number = server->readLine().trimmed();
                    qputenv("DISPLAY", ":" + number);
                }
            }
        }
        // Left for the process's end, as the other benchmarks leave theirs.
        auto* made = new QApplication(argc, argv);
        app::PrepareApplication(*made);
        return made;
    }();
    return *app;
}

inline QString DataFolder()
{
    const QString chosen = qEnvironmentVariable("KELVOR_LARGE_JOBS");
    return chosen.isEmpty() ? QDir::temp().filePath(QStringLiteral("kelvor-large-jobs")) : chosen;
}

// Plain tiles over the road at the zooms the view and the map thumbnails draw, so that no drawing waits for
// or retries the network.
inline bool WriteTiles(const QString& cache)
{
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(242, 239, 233));
    const QString site = cache + QStringLiteral("/_xyz_std");
    for (int zoom = 9; zoom <= 17; ++zoom) {
        const fe::geo::GeoPoint south(139.58, 35.58), north(139.74, 35.65);
        const Point2 a = south.ToWorldPixel(zoom), b = north.ToWorldPixel(zoom);
        const int margin = 5;
        for (int x = int(a.x / 256) - margin; x <= int(b.x / 256) + margin; ++x) {
            for (int y = int(b.y / 256) - margin; y <= int(a.y / 256) + margin; ++y) {
                const QString folder = QStringLiteral("%1/%2/%3").arg(site).arg(zoom).arg(x);
                if (!QDir().mkpath(folder) ||
                    !tile.save(QStringLiteral("%1/%2.png").arg(folder).arg(y), "PNG"))
                    return false;
            }
        }
    }
    return true;
}

// The project of the shape made into the data folder's `name`, made on first use; the path of its project
// file, empty when it could not be made.
inline QString MadeShape(const QString& name, const large_project::Shape& shape)
{
    const QString folder = DataFolder() + QLatin1Char('/') + name;
    const QString file = folder + QStringLiteral("/job/job.kvr2");
    if (QFile::exists(folder + QStringLiteral("/done")))
        return file;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    if (large_project::Write(folder, QStringLiteral("job"), shape) != file)
        return QString();
    QFile done(folder + QStringLiteral("/done"));
    return done.open(QIODevice::WriteOnly) ? file : QString();
}

// The made project of the size (and the tiles, shared by every project), made on first use; the path of its
// project file. A compact site (a road of 1.2 km) opens on an overview near enough to number every photo.
inline QString MadeProject(int photos, bool compact = false)
{
    const QString tiles = DataFolder() + QStringLiteral("/tiles");
    if (!QFile::exists(tiles + QStringLiteral("/done"))) {
        QDir(tiles).removeRecursively();
        QDir().mkpath(tiles);
        QFile done(tiles + QStringLiteral("/done"));
        if (!WriteTiles(tiles) || !done.open(QIODevice::WriteOnly))
            return QString();
    }
    large_project::Shape shape;
    shape.photos = photos;
    if (compact)
        shape.road = 0.1;
    return MadeShape((compact ? QStringLiteral("site-%1") : QStringLiteral("v2-%1")).arg(photos), shape);
}

// Prepares the writable folder a program started by ProgramRun reads: the shared tiles as its tile cache,
// and every base map served from a closed local port, so that a tile not in the cache fails at once.
inline bool PrepareWritableFolder(const QString& writable)
{
    const QString list = QStringLiteral(
        "{ \"標準地図\", \"http://127.0.0.1:1\", \"/xyz/std\", \".png\", 2, 18, false }\r\n"
        "{ \"淡色地図\", \"http://127.0.0.1:1\", \"/xyz/std\", \".png\", 2, 18, false }\r\n"
        "{ \"写真\", \"http://127.0.0.1:1\", \"/xyz/std\", \".png\", 2, 18, false }\r\n");
    QFile file(QDir(writable).filePath(QStringLiteral("TileSiteList.txt")));
    if (!file.open(QIODevice::WriteOnly) || file.write(list.toUtf8()) < 0)
        return false;
    file.close();
    return QFile::link(DataFolder() + QStringLiteral("/tiles"),
                       QDir(writable).filePath(QStringLiteral("geocache")));
}

// Drops the pages of every file under the folder from the page cache (files first read from the disk again).
inline void EvictFromPageCache(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray path = QFile::encodeName(it.next());
        const int fd = ::open(path.constData(), O_RDONLY);
        if (fd < 0)
            continue;
        (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Reads every file under the folder, so that its pages are in the page cache.
inline void ReadIntoPageCache(const QString& folder)
{
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            while (!file.read(1 << 20).isEmpty()) {
            }
    }
}

// The processor time the calling thread has used, in ms.
inline double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// How long the calling thread has waited, runnable, for a processor (the scheduler's count), in ms.
inline double ThreadWaitMs()
{
    QFile stat(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() < 2 ? 0 : fields[1].toDouble() / 1e6;
}

// The window's thread's own clock: a 10 ms timer whose ticks are kept, with the thread's processor time at
// each and how long it had waited for a processor.
class Ticks
{
public:
    Ticks()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_ticks.push_back({m_clock.elapsed(), ThreadCpuMs(), ThreadWaitMs()});
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 Now() const { return m_clock.elapsed(); }

    struct Answer
    {
        qint64 answered = 0;  // from `since`, when the window began to keep time again
        qint64 longest = 0;   // the longest gap from `since` on
        double cpuMs = 0;     // the window's thread's processor time from `since` to the answer
        // Within the longest gap: the thread's processor time, and how long it waited, ready, for a
        // processor the loaded machine did not give it; the rest of the gap it was blocked (on the display
        // server, a lock, a file).
        double gapCpuMs = 0;
        double gapWaitMs = 0;
        qint64 gapEnd = 0;  // when it ended, on the system's monotonic clock (ms)
    };

    // Lets the loop run until the timer has kept time for kQuietMs.
    Answer Settle(qint64 since, double cpuAtSince = ThreadCpuMs(), double waitAtSince = ThreadWaitMs())
    {
        while (Now() - since < kBoundMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            Answer answer = Answered(since, cpuAtSince, waitAtSince);
            if (Now() - answer.answered >= kQuietMs) {
                answer.answered -= since;
                answer.cpuMs -= cpuAtSince;
                return answer;
            }
        }
        return {kBoundMs, kBoundMs, 0, 0, 0, 0};
    }

    // Runs the loop while `busy` holds, at most until the bound.
    void RunWhile(const std::function<bool()>& busy)
    {
        const qint64 start = Now();
        while (busy() && Now() - start < kBoundMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The longest gap between `since` (counted as a tick) and `until`.
    qint64 LongestGap(qint64 since, qint64 until) const
    {
        qint64 last = since, longest = 0;
        for (const Tick& tick : m_ticks) {
            if (tick.at <= since || tick.at > until)
                continue;
            longest = std::max(longest, tick.at - last);
            last = tick.at;
        }
        return longest;
    }

private:
    struct Tick
    {
        qint64 at;
        double cpuMs;
        double waitMs;
    };

    // When the window last began to keep time after `since` (absolute), the longest gap since, and the
    // processor time at that moment (absolute).
    Answer Answered(qint64 since, double cpuAtSince, double waitAtSince) const
    {
        qint64 last = since;
        double lastCpu = cpuAtSince;
        double lastWait = waitAtSince;
        Answer answer{since, 0, cpuAtSince, 0, 0, 0};
        for (const Tick& tick : m_ticks) {
            if (tick.at <= since)
                continue;
            if (tick.at - last > kLateMs) {
                answer.answered = tick.at;
                answer.cpuMs = tick.cpuMs;
            }
            if (tick.at - last > answer.longest) {
                answer.longest = tick.at - last;
                answer.gapCpuMs = tick.cpuMs - lastCpu;
                answer.gapWaitMs = tick.waitMs - lastWait;
                answer.gapEnd = m_clock.msecsSinceReference() + tick.at;
            }
            last = tick.at;
            lastCpu = tick.cpuMs;
            lastWait = tick.waitMs;
        }
        // Until a tick comes, the window has not answered.
        if (last == since) {
            answer.answered = Now();
            answer.cpuMs = ThreadCpuMs();
        }
        return answer;
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    std::vector<Tick> m_ticks;
};

// The peak resident memory since the last reset, and the resident memory now, in bytes.
inline qint64 PeakMemory()
{
    return peak_rss::OwnPeak();
}
inline qint64 ResidentMemory()
{
    return peak_rss::OwnStatusBytes("VmRSS:");
}
inline void ResetPeakMemory()
{
    (void)peak_rss::RestartPeak();
}

}  // namespace large_job
