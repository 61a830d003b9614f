// A user's session on a large job, at 500, 2,000 and 8,000 photos, through the program's real frame, view and
// panes: the project opened, a photo clicked and every photo selected on the overview and on a map of 2,000
// photos, a map chosen, the list sorted, the thumbnail wall opened at 中 and switched to 大 and 小, two Excel
// lists written, and 100 and 1,000 photos deleted. Each step is timed until the window answers again (the
// loop's own 10 ms timer keeps time for 150 ms), with the longest gap of that timer on the window's thread
// while the step lasted: the freeze a user feels. The wall's steps add its first screenful and its peak
// memory over what the program held before it opened.
//
// The projects are made once by the tests' generator into $KELVOR_LARGE_JOBS (or the temporary folder) and
// each session works on a linked copy, so that a deletion never reaches the made project. Run with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// on a shared machine: the sessions of the three sizes are interleaved and the medians reported.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "LargeProject.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "app/view/TavrelView.h"
#include "fe/AppFolders.h"
#include "fe/geo/TileIndex.h"
#include "model/AppSettings.h"

namespace {

constexpr int kQuietMs = 150;   // the window answers again once its timer has kept time this long
constexpr int kLateMs = 40;     // a tick later than this after the one before is a gap
constexpr int kBoundMs = 600000;  // only a hang takes longer

QApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_large_job";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Left for the process's end, as the other benchmarks leave theirs.
    static auto* app = new QApplication(argc, argv);
    return *app;
}

QString DataFolder()
{
    const QString chosen = qEnvironmentVariable("KELVOR_LARGE_JOBS");
    return chosen.isEmpty() ? QDir::temp().filePath(QStringLiteral("kelvor-large-jobs")) : chosen;
}

// The tile site every session shows: tiles from the disk cache only.
fe::geo::TileSite Site()
{
    fe::geo::TileSite site;
    site.SetBuiltIn(QStringLiteral("/xyz/std"), QStringLiteral(".png"), 2, 18, false, QStringLiteral("標準地図"));
    site.baseUrl = QStringLiteral("http://127.0.0.1:1");
    return site;
}

// Plain tiles over the road at the zooms the view and the map thumbnails draw, so that no drawing waits for
// or retries the network.
bool WriteTiles(const QString& cache)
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
                if (!QDir().mkpath(folder) || !tile.save(QStringLiteral("%1/%2.png").arg(folder).arg(y), "PNG"))
                    return false;
            }
        }
    }
    return true;
}

// The made project of the size (and the tiles), made on first use; the path of its project file.
QString MadeProject(int photos)
{
    const QString folder = DataFolder() + QStringLiteral("/v2-%1").arg(photos);
    const QString file = folder + QStringLiteral("/job/job.kvr2");
    if (QFile::exists(folder + QStringLiteral("/done")))
        return file;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    large_project::Shape shape;
    shape.photos = photos;
    if (large_project::Write(folder, QStringLiteral("job"), shape) != file || !WriteTiles(folder + "/tiles"))
        return QString();
    QFile done(folder + QStringLiteral("/done"));
    return done.open(QIODevice::WriteOnly) ? file : QString();
}

// The window's thread's own clock: a 10 ms timer whose ticks are kept.
class Ticks
{
public:
    Ticks()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ticks.push_back(m_clock.elapsed()); });
        m_clock.start();
        m_timer.start();
    }
    qint64 Now() const { return m_clock.elapsed(); }

    // Lets the loop run until the timer has kept time for kQuietMs; the moment it began to, counted from
    // `since`, and the longest gap from `since` on.
    std::pair<qint64, qint64> Settle(qint64 since)
    {
        while (Now() - since < kBoundMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const auto [answered, longest] = Answer(since);
            if (Now() - answered >= kQuietMs)
                return {answered - since, longest};
        }
        return {kBoundMs, kBoundMs};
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
        for (qint64 tick : m_ticks) {
            if (tick <= since || tick > until)
                continue;
            longest = std::max(longest, tick - last);
            last = tick;
        }
        return longest;
    }

private:
    // When the window last began to keep time after `since`, and the longest gap since.
    std::pair<qint64, qint64> Answer(qint64 since) const
    {
        qint64 last = since, answered = since, longest = 0;
        for (qint64 tick : m_ticks) {
            if (tick <= since)
                continue;
            if (tick - last > kLateMs)
                answered = tick;
            longest = std::max(longest, tick - last);
            last = tick;
        }
        // Until a tick comes, the window has not answered.
        if (last == since)
            answered = Now();
        return {answered, longest};
    }

    QElapsedTimer m_clock;
    QTimer m_timer;
    std::vector<qint64> m_ticks;
};

// The peak resident memory since the last reset, in bytes.
qint64 PeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}
qint64 ResidentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}
void ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

QPoint CellCentre(app::CSpread7U& grid, int row, int col)
{
    const QModelIndex index = grid.model()->index(row - 1, col - 1);
    grid.scrollTo(index);
    return grid.visualRect(index).center();
}

void ClickCell(app::CSpread7U& grid, int row, int col)
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, row, col));
}

// A click on a column's header, as the grid reports it to the pane (the same way before and after the
// header's own click was connected).
void ClickHeader(app::CSpread7U& grid, int col)
{
    emit grid.Click(col, app::kSpreadHeader);
}

// Whether the wall shows its pictures: it reads none and holds those of every cell it shows.
bool WallShowsItsPictures(const app::CPhotoGridViewerDlg& wall)
{
    if (wall.Pictures().Reading())
        return false;
    const QListView& list = *wall.List();
    const QRect shown = list.viewport()->rect();
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        if (cell.top() > shown.bottom())
            break;
        if (cell.intersects(shown) && !wall.Pictures().Holds(wall.Wall().IdAt(row)))
            return false;
    }
    return true;
}

// One session on a linked copy of the made project.
class Session
{
public:
    explicit Session(const QString& made) : m_keys(std::make_unique<Ticks>())
    {
        const QString from = QFileInfo(made).absolutePath();
        m_copy = m_folder.path() + QStringLiteral("/job");
        QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-al"), from, m_copy});
        m_file = m_copy + QStringLiteral("/job.kvr2");
        fe::SetWritableFolder(m_folder.path());
        fe::geo::TileSite site = Site();
        m_settings.tileCacheFolder = QFileInfo(made).absolutePath() + QStringLiteral("/../tiles");
        m_settings.tileSites = {site, site, site};
        m_frame = std::make_unique<CMainFrame>(m_document);
        m_frame->setAnimated(false);
        m_view = new CTavrelView(m_document, m_frame->MainViewHost());
        m_view->LoadMarkSettings();
        app::InstallMainView(*m_frame, m_view);
        m_frame->resize(1600, 1000);
        m_frame->show();
        (void)QTest::qWaitForWindowExposed(m_frame.get());
        app::SetFileOpener([this](const QString&) {
            m_resultShown = m_keys->Now();
            return true;
        });
        m_frame->PhotoListPane().modifiers = [this] { return m_modifiers; };
        (void)m_keys->Settle(m_keys->Now());
    }
    ~Session()
    {
        app::SetFileOpener({});
        m_frame.reset();
    }

    // Times a step: the action, then the loop until the window answers again. A step (or an Excel list)
    // named in $KELVOR_PROFILE_STEPS is profiled alone: "enable" and "disable" go to the control FIFO of a
    // `perf record -D -1 --control=fifo:$KELVOR_PROFILE_FIFO` that runs the benchmark.
    void Step(benchmark::State& state, const char* name, const std::function<void()>& action)
    {
        (void)m_keys->Settle(m_keys->Now());
        const bool profiled = Profiled(name);
        if (profiled)
            TellProfiler("enable\n");
        const qint64 start = m_keys->Now();
        action();
        const qint64 done = m_keys->Now();
        const auto [answered, longest] = m_keys->Settle(start);
        if (profiled)
            TellProfiler("disable\n");
        state.counters[std::string(name) + "_ms"] += double(answered);
        state.counters[std::string(name) + "_gap"] += double(longest);
        // The command itself returns once its work is done (an open, once the project shows), however
        // long the window answered meanwhile.
        state.counters[std::string(name) + "_done_ms"] += double(std::max(done - start, answered));
    }

    void Run(benchmark::State& state)
    {
        app::ScriptedPrompts prompts;
        app::CPanePhotoDlg& pane = m_frame->PhotoListPane();
        app::CSpread7U& photos = *pane.Grid();
        app::CSpread7U& maps = *m_frame->MapListPane().Grid();

        Step(state, "open", [&] {
            prompts.QueueFiles({m_file});
            m_frame->Action(app::kCmdFileOpen)->trigger();
        });
        const size_t count = m_document.GetProject().photos.photos.size();
        Check(state, count == size_t(state.range(0)), "the project did not open");
        Step(state, "click_overview", [&] { ClickCell(photos, 3, app::kColShotTime); });
        Check(state, pane.GetSelectedRows() == std::vector<int>{3}, "the click selected otherwise");
        Step(state, "select_all_overview", [&] { QTest::keyClick(&photos, Qt::Key_A, Qt::ControlModifier); });
        Check(state, pane.GetSelectedRows().size() == count, "select all selected otherwise");
        Step(state, "switch_map", [&] { ClickCell(maps, 1, 2); });
        Check(state, m_frame->CurrentState().viewMode == DisplayMode::TileMap, "no map shown");
        Step(state, "click_map", [&] { ClickCell(photos, 5, app::kColShotTime); });
        Check(state, pane.GetSelectedRows() == std::vector<int>{5}, "the click on the map selected otherwise");
        Step(state, "select_all_map", [&] { QTest::keyClick(&photos, Qt::Key_A, Qt::ControlModifier); });
        Check(state, pane.GetSelectedRows().size() == count, "select all on the map selected otherwise");
        const std::int32_t first = m_document.GetProject().photos.photos.front().id;
        Step(state, "sort", [&] { ClickHeader(photos, app::kColShotTime); });
        Check(state, m_document.GetProject().photos.photos.front().id != first, "the sort changed nothing");
        RunWall(state, pane);
        Excel(state, "excel_photo_list", [&] {
            prompts.QueueFiles({m_copy + QStringLiteral("/list.xlsx")});
            pane.Button(app::kButtonExcelList)->click();
        });
        Excel(state, "excel_ledger_list", [&] {
            prompts.QueueFiles({m_copy + QStringLiteral("/ledger.xlsx")});
            app::ExportLedgerListExcel(*m_frame, 0, nullptr);
        });
        Delete(state, prompts, "delete_100", 100);
        Delete(state, prompts, "delete_1000", 1000);
    }

private:
    static bool Profiled(const char* step)
    {
        return qEnvironmentVariable("KELVOR_PROFILE_STEPS").split(u',').contains(QLatin1String(step));
    }

    static void TellProfiler(const char* command)
    {
        QFile fifo(qEnvironmentVariable("KELVOR_PROFILE_FIFO"));
        if (fifo.open(QIODevice::WriteOnly))
            fifo.write(command);
    }

    // A step that did not do what it should makes the whole run an error.
    static void Check(benchmark::State& state, bool held, const char* what)
    {
        if (!held)
            state.SkipWithError(what);
    }

    // The wall opened at 中, then switched to 大 and 小: until its first screenful shows; at each size
    // scrolled from its top to its bottom in twenty steps, its peak memory over what the program held
    // before it opened.
    void RunWall(benchmark::State& state, app::CPanePhotoDlg& pane)
    {
        (void)m_keys->Settle(m_keys->Now());
        const qint64 before = ResidentMemory();
        qint64 start = m_keys->Now();
        pane.runPhotoWall = [&](app::CPhotoGridViewerDlg& wall) {
            const char* names[3] = {"wall_large", "wall_open", "wall_small"};
            const char* peaks[3] = {"wall_peak_large_mb", "wall_peak_medium_mb", "wall_peak_small_mb"};
            ResetPeakMemory();
            wall.resize(1600, 1000);
            wall.show();
            (void)QTest::qWaitForWindowExposed(&wall);
            for (int size : {1, 0, 2}) {
                if (size != 1) {
                    ResetPeakMemory();
                    start = m_keys->Now();
                    QTest::mouseClick(wall.SizeButton(size), Qt::LeftButton);
                }
                m_keys->RunWhile([&] { return !WallShowsItsPictures(wall); });
                const qint64 shown = m_keys->Now();
                const auto [answered, longest] = m_keys->Settle(start);
                state.counters[std::string(names[size]) + "_ms"] += double(std::max(shown - start, answered));
                state.counters[std::string(names[size]) + "_gap"] += double(longest);
                QScrollBar* bar = wall.List()->verticalScrollBar();
                for (int step = 1; step <= 20; ++step) {
                    bar->setValue(bar->maximum() * step / 20);
                    m_keys->RunWhile([&] { return !WallShowsItsPictures(wall); });
                }
                bar->setValue(0);
                m_keys->RunWhile([&] { return !WallShowsItsPictures(wall); });
                state.counters[peaks[size]] += double(PeakMemory() - before) / (1024 * 1024);
            }
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(pane.Button(app::kButtonListSelect), Qt::LeftButton);
        (void)m_keys->Settle(m_keys->Now());
    }

    // An Excel list: the whole run's longest gap, and how long the window took to answer after the
    // result was shown.
    void Excel(benchmark::State& state, const char* name, const std::function<void()>& action)
    {
        (void)m_keys->Settle(m_keys->Now());
        m_resultShown = -1;
        const bool profiled = Profiled(name);
        if (profiled)
            TellProfiler("enable\n");
        const qint64 start = m_keys->Now();
        action();
        const qint64 end = m_resultShown < 0 ? m_keys->Now() : m_resultShown;
        const auto [answered, longest] = m_keys->Settle(end);
        if (profiled)
            TellProfiler("disable\n");
        state.counters[std::string(name) + "_end_ms"] += double(answered);
        state.counters[std::string(name) + "_gap"] += double(std::max(longest, m_keys->LongestGap(start, end)));
        state.counters[std::string(name) + "_run_s"] += double(end - start) / 1000;
    }

    // The first `count` photos of the list deleted through the pane's 削除.
    void Delete(benchmark::State& state, app::ScriptedPrompts& prompts, const char* name, int count)
    {
        app::CPanePhotoDlg& pane = m_frame->PhotoListPane();
        app::CSpread7U& photos = *pane.Grid();
        count = std::min(count, photos.Rows());
        ClickCell(photos, 1, app::kColShotTime);
        m_modifiers = Qt::ShiftModifier;
        QTest::mouseClick(photos.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          CellCentre(photos, count, app::kColShotTime));
        m_modifiers = Qt::NoModifier;
        (void)m_keys->Settle(m_keys->Now());
        const size_t before = m_document.GetProject().photos.photos.size();
        Check(state, int(pane.GetSelectedRows().size()) == count, "the photos to delete were not selected");
        Step(state, name, [&] {
            prompts.QueueAnswer(app::PromptAnswer::Ok);
            pane.Button(app::kButtonDelete)->click();
        });
        Check(state, m_document.GetProject().photos.photos.size() == before - size_t(count), "nothing deleted");
    }

    std::unique_ptr<Ticks> m_keys;
    QTemporaryDir m_folder;
    QString m_copy;
    QString m_file;
    AppSettings m_settings;
    CTavrelDoc m_document{m_settings};
    std::unique_ptr<CMainFrame> m_frame;
    CTavrelView* m_view = nullptr;
    qint64 m_resultShown = -1;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
};

void BM_LargeJob(benchmark::State& state)
{
    (void)Application();
    const QString made = MadeProject(int(state.range(0)));
    if (made.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Session session(made);
        session.Run(state);
        state.SetIterationTime(double(clock.elapsed()) / 1000);
    }
}
BENCHMARK(BM_LargeJob)
    ->ArgName("photos")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
