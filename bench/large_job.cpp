// A user's session on a large job, at 500, 2,000 and 8,000 photos, through the program as it starts
// (ProgramRun: its frame, view, panes, fonts and settings) shown on a display: the project opened with
// File > 開く, a photo clicked and every photo selected on the overview and on a map of 2,000 photos, a map
// chosen, the list sorted, the thumbnail wall opened at 中 and switched to 大 and 小, two Excel lists
// written, and 100 and 1,000 photos deleted. Each step is timed until the window answers again (the loop's
// own 10 ms timer keeps time for 150 ms), with the longest gap of that timer on the window's thread while the
// step lasted (the freeze a user feels) and the thread's processor time until it answered. The wall's steps
// add its first screenful and its peak memory over what the program held before it opened.
//
// BM_OpenLargeJob opens alone, at 8,000 and 30,000 photos, on a site compact enough that the overview
// opens numbering every photo, with the project's files in the page cache and put out of it first.
//
// The window shows on $DISPLAY, or on a virtual display the benchmark starts (LargeJobSupport.h). The
// projects are made once by the tests' generator into $KELVOR_LARGE_JOBS (or the temporary folder) and each
// session works on a linked copy, so that a deletion never reaches the made project. Run with
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   --benchmark_report_aggregates_only=true
// on a shared machine: the sessions of the sizes are interleaved and the medians reported.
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
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include "LargeJobSupport.h"
#include "app/FolderOpener.h"
#include "app/ProgramRun.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/ExpButton.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/doc/TavrelDoc.h"
#include "app/frame/ListExportCommands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/MainFrameViewHost.h"
#include "app/panes/PanePhotoDlg.h"
#include "app/panes/PaneVarious.h"
#include "app/panes/PaneVariousDlg.h"
#include "app/panes/PhotoRows.h"
#include "app/thumbs/PhotoGridViewerDlg.h"
#include "app/view/TavrelView.h"
#include "fe/AppFolders.h"
#include "fe/geo/TileIndex.h"
#include "model/AppSettings.h"

namespace {

using large_job::Ticks;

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
        const QString writable = m_folder.path() + QStringLiteral("/writable/");
        QDir().mkpath(writable);
        fe::SetWritableFolder(writable);
        (void)large_job::PrepareWritableFolder(writable);
        // The program as it starts: its settings, its frame and view, its fonts.
        m_run = std::make_unique<app::ProgramRun>(QStringList());
        m_frame = &m_run->Frame();
        m_frame->setAnimated(false);
        m_frame->resize(1600, 1000);
        (void)QTest::qWaitForWindowExposed(m_frame);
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
        m_run.reset();
    }

    // The made project's files, linked into the session's copy, out of the page cache, or read into it.
    void EvictProject() const
    {
        large_job::EvictFromPageCache(m_copy);
        large_job::EvictFromPageCache(large_job::DataFolder() + QStringLiteral("/tiles"));
    }
    void ReadProjectFiles() const { large_job::ReadIntoPageCache(m_copy); }

    // Times a step: the action, then the loop until the window answers again. A step (or an Excel list)
    // named in $KELVOR_PROFILE_STEPS is profiled alone: "enable" and "disable" go to the control FIFO of a
    // `perf record -D -1 --control=fifo:$KELVOR_PROFILE_FIFO` that runs the benchmark.
    void Step(benchmark::State& state, const char* name, const std::function<void()>& action)
    {
        (void)m_keys->Settle(m_keys->Now());
        const bool profiled = Profiled(name);
        if (profiled)
            TellProfiler("enable\n");
        const double cpu = large_job::ThreadCpuMs();
        const double wait = large_job::ThreadWaitMs();
        const qint64 start = m_keys->Now();
        action();
        const qint64 done = m_keys->Now();
        const Ticks::Answer answer = m_keys->Settle(start, cpu, wait);
        const qint64 answered = answer.answered;
        if (profiled) {
            TellProfiler("disable\n");
            // Where the longest gap lies on the monotonic clock a `perf record -k mono` keeps.
            std::fprintf(stderr, "%s: longest gap %lld ms, ending at %lld ms\n", name, answer.longest,
                         answer.gapEnd);
        }
        state.counters[std::string(name) + "_ms"] += double(answered);
        state.counters[std::string(name) + "_gap"] += double(answer.longest);
        state.counters[std::string(name) + "_cpu_ms"] += answer.cpuMs;
        state.counters[std::string(name) + "_gap_cpu"] += answer.gapCpuMs;
        state.counters[std::string(name) + "_gap_wait"] += answer.gapWaitMs;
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

        Open(state, prompts);
        const size_t count = m_run->Document().GetProject().photos.photos.size();
        Step(state, "click_overview", [&] { ClickCell(photos, 3, app::kColShotTime); });
        Check(state, pane.GetSelectedRows() == std::vector<int>{3}, "the click selected otherwise");
        Step(state, "select_all_overview", [&] { QTest::keyClick(&photos, Qt::Key_A, Qt::ControlModifier); });
        Check(state, pane.GetSelectedRows().size() == count, "select all selected otherwise");
        Step(state, "switch_map", [&] { ClickCell(maps, 1, 2); });
        Check(state, m_frame->CurrentState().viewMode == DisplayMode::TileMap, "no map shown");
        Step(state, "click_map", [&] { ClickCell(photos, 5, app::kColShotTime); });
        Check(state, pane.GetSelectedRows() == std::vector<int>{5},
              "the click on the map selected otherwise");
        Step(state, "select_all_map", [&] { QTest::keyClick(&photos, Qt::Key_A, Qt::ControlModifier); });
        Check(state, pane.GetSelectedRows().size() == count, "select all on the map selected otherwise");
        const std::int32_t first = m_run->Document().GetProject().photos.photos.front().id;
        Step(state, "sort", [&] { ClickHeader(photos, app::kColShotTime); });
        Check(state, m_run->Document().GetProject().photos.photos.front().id != first,
              "the sort changed nothing");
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

    // File > 開く of the session's project, as the step "open".
    void Open(benchmark::State& state, app::ScriptedPrompts& prompts)
    {
        Step(state, "open", [&] {
            prompts.QueueFiles({m_file});
            m_frame->Action(app::kCmdFileOpen)->trigger();
        });
        const size_t count = m_run->Document().GetProject().photos.photos.size();
        Check(state, count == size_t(state.range(0)), "the project did not open");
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
        const qint64 before = large_job::ResidentMemory();
        qint64 start = m_keys->Now();
        pane.runPhotoWall = [&](app::CPhotoGridViewerDlg& wall) {
            const char* names[3] = {"wall_large", "wall_open", "wall_small"};
            const char* peaks[3] = {"wall_peak_large_mb", "wall_peak_medium_mb", "wall_peak_small_mb"};
            large_job::ResetPeakMemory();
            wall.resize(1600, 1000);
            wall.show();
            (void)QTest::qWaitForWindowExposed(&wall);
            for (int size : {1, 0, 2}) {
                if (size != 1) {
                    large_job::ResetPeakMemory();
                    start = m_keys->Now();
                    QTest::mouseClick(wall.SizeButton(size), Qt::LeftButton);
                }
                m_keys->RunWhile([&] { return !WallShowsItsPictures(wall); });
                const qint64 shown = m_keys->Now();
                const Ticks::Answer answer = m_keys->Settle(start);
                const qint64 answered = answer.answered, longest = answer.longest;
                state.counters[std::string(names[size]) + "_ms"] += double(std::max(shown - start, answered));
                state.counters[std::string(names[size]) + "_gap"] += double(longest);
                QScrollBar* bar = wall.List()->verticalScrollBar();
                for (int step = 1; step <= 20; ++step) {
                    bar->setValue(bar->maximum() * step / 20);
                    m_keys->RunWhile([&] { return !WallShowsItsPictures(wall); });
                }
                bar->setValue(0);
                m_keys->RunWhile([&] { return !WallShowsItsPictures(wall); });
                state.counters[peaks[size]] += double(large_job::PeakMemory() - before) / (1024 * 1024);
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
        const Ticks::Answer answer = m_keys->Settle(end);
        const qint64 answered = answer.answered, longest = answer.longest;
        if (profiled)
            TellProfiler("disable\n");
        state.counters[std::string(name) + "_end_ms"] += double(answered);
        state.counters[std::string(name) + "_gap"] +=
            double(std::max(longest, m_keys->LongestGap(start, end)));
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
        const size_t before = m_run->Document().GetProject().photos.photos.size();
        Check(state, int(pane.GetSelectedRows().size()) == count, "the photos to delete were not selected");
        Step(state, name, [&] {
            prompts.QueueAnswer(app::PromptAnswer::Ok);
            pane.Button(app::kButtonDelete)->click();
        });
        Check(state, m_run->Document().GetProject().photos.photos.size() == before - size_t(count),
              "nothing deleted");
    }

    std::unique_ptr<Ticks> m_keys;
    QTemporaryDir m_folder;
    QString m_copy;
    QString m_file;
    std::unique_ptr<app::ProgramRun> m_run;
    CMainFrame* m_frame = nullptr;  // the run's
    qint64 m_resultShown = -1;
    Qt::KeyboardModifiers m_modifiers = Qt::NoModifier;
};

// Runs `work` on a session of the made project at each iteration, timed whole; skips when it was not made.
template <typename Work>
void TimeSessions(benchmark::State& state, const QString& made, Work work)
{
    if (made.isEmpty()) {
        state.SkipWithError("the project could not be made");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Session session(made);
        work(session);
        state.SetIterationTime(double(clock.elapsed()) / 1000);
    }
}

void BM_LargeJob(benchmark::State& state)
{
    (void)large_job::Application("bench_large_job");
    TimeSessions(state, large_job::MadeProject(int(state.range(0))),
                 [&](Session& session) { session.Run(state); });
}
BENCHMARK(BM_LargeJob)
    ->ArgName("photos")
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The project opened alone, on the compact site (every photo numbered on the overview it opens on),
// with its files in the page cache (cold 0: every file read just before) and put out of it first (cold 1).
void BM_OpenLargeJob(benchmark::State& state)
{
    (void)large_job::Application("bench_large_job");
    const bool cold = state.range(1) != 0;
    TimeSessions(state, large_job::MadeProject(int(state.range(0)), true), [&](Session& session) {
        if (cold)
            session.EvictProject();
        else
            session.ReadProjectFiles();
        app::ScriptedPrompts prompts;
        session.Open(state, prompts);
    });
}
BENCHMARK(BM_OpenLargeJob)
    ->ArgNames({"photos", "cold"})
    ->Args({8000, 0})
    ->Args({8000, 1})
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
