// The main view and an output of a web map in one frame, each with its own local tile server: the output's
// map comes from a slow server (half a second a tile) while the view keeps fetching and showing its own.
// Whether the window answers is judged by the frame's gate (WindowAnswersGate.h) at every point where the
// run asks for its キャンセル, and a キャンセル is pressed while the gate holds the run, so that no verdict
// depends on how fast the machine is.
#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "../progress/WindowAnswersGate.h"
#include "MainViewFixture.h"
#include "ServedTileChecks.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/frame/ReportCommands.h"
#include "app/progress/SubProgressDlg.h"
#include "app/settings/TileSiteEdits.h"
#include "model/LocationMap.h"

namespace {

using fe::geo::TilePlaceholder;

const QRgb kPale = qRgb(30, 60, 200);

// Every file below the folder with its size and a digest of its bytes, relative to it.
QStringList FilesWithDigests(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        QFile file(it.filePath());
        const QByteArray digest = file.open(QIODevice::ReadOnly)
                                      ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                      : QByteArray("unreadable");
        files << QDir(folder).relativeFilePath(it.filePath()) + u' ' + QString::number(it.fileInfo().size()) +
                     u' ' + QString::fromLatin1(digest.toHex());
    }
    files.sort();
    return files;
}

class OutputTilesTest : public MainViewTest
{
protected:
    void SetUp() override
    {
        writable = fe::GetWritableFolder();
        MainViewTest::SetUp();
        fe::SetWritableFolder(temp.path());
        app::SetFolderOpener([](const QString&) { return true; });
        // The view's base map from a file server: zoom 6 and 7 around the start, every tile of a level the
        // same picture, encoded once.
        for (const auto& [zoom, colour] : {std::pair{6, kZoom6}, std::pair{7, kZoom7}}) {
            const fe::geo::TileRange range = fe::geo::TileRangeAround(zoom, kStart, 2000, 1600);
            const QByteArray tile = localserver::SolidPng(colour);
            for (int x = range.x0; x <= range.x1; ++x)
                for (int y = range.y0; y <= range.y1; ++y)
                    ASSERT_TRUE(localserver::WriteFile(
                        served.file(QStringLiteral("t/%1/%2/%3.png").arg(zoom).arg(x).arg(y)), tile));
        }
        files = localserver::StartFileServer(served.path());
        ASSERT_TRUE(files && files->IsUp());
        slow = localserver::StartMisbehavingServer(scripts.path(), localserver::SolidPng(kPale),
                                                   scripts.file(QStringLiteral("requests.log")));
        ASSERT_TRUE(slow && slow->IsUp());
        // One cache folder for the view and the report, and the tile list the report reads.
        settings.tileCacheFolder = fe::GetWritableFolder() + QStringLiteral("geocache");
        settings.tileSites[0].baseUrl = files->BaseUrl();
        settings.tileSites[1].SetBuiltIn(QStringLiteral("/p"), QStringLiteral(".png"), 2, 18, false,
                                         QStringLiteral("淡色地図"));
        settings.tileSites[1].baseUrl = slow->BaseUrl() + QStringLiteral("/slow");
        app::TileSiteGroups groups;
        for (int k = 0; k < 3; ++k)
            groups[size_t(k)] = app::TileSiteFields::Of(settings.tileSites[size_t(k)]);
        ASSERT_TRUE(app::WriteTileSiteList(AppSettings::TileSiteListPath(), groups));
        // A pale web map of about 3 × 3 tiles at zoom 17, whose tiles are not cached. Its picture is drawn
        // at the sheet's size (standard quality): the same tiles and wait as at high quality, and a drawing
        // that still asks between its bands, with a twelfth of the pixels, which nothing here looks at.
        ASSERT_TRUE(document.Change(ProjectChange::Maps, [](Project& project) {
            ReportOutputOptions& o = project.outputOptions;
            o.outputKind = 1;
            o.outputMapSheets = 1;
            o.outputCover = o.outputLedger = o.outputPhotoList = 0;
            o.mapQuality = 0;
            return project.maps.AddWebMap(LocationMap::kWebStandard + 1, Rect2(139.700, 35.600, 139.706, 35.604),
                                          17, false);
        }).Ok());
    }
    void TearDown() override
    {
        app::SetFolderOpener({});
        fe::SetWritableFolder(writable);
    }

    // Runs the location-map output as the menu does (its dialog accepted), calling `tick` every 20 ms
    // meanwhile with the time since the run began. The gate's counts start afresh for the run.
    void RunOutput(CMainFrame& frame, WindowAnswersGate& gate, const std::function<void(qint64)>& tick)
    {
        gate.Recount();
        QElapsedTimer run;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && !qobject_cast<CSubProgressDlg*>(dialog)) {
                dialog->accept();  // the output dialog: its choices are the project's
                run.start();
                return;
            }
            if (run.isValid())
                tick(run.elapsed());
        });
        timer.start(20);
        app::OutputReportCommand(frame);
        timer.stop();
    }

    // A run ends once its キャンセル has reached it: on its way out it asks only at the few points between
    // where it was held and its end, where a wait for tiles that went on would ask every 40 ms until the
    // last tile came.
    static void ExpectTheRunEndedAtTheCancel(const WindowAnswersGate& gate, int heldAt)
    {
        ASSERT_GT(heldAt, 0);
        EXPECT_LE(gate.Asked() - heldAt, kAskingsOnTheWayOut) << "held at asking " << heldAt;
    }
    static constexpr int kAskingsOnTheWayOut = 2;

    // The progress window of a run, when it is shown.
    static CSubProgressDlg* VisibleProgress()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<CSubProgressDlg*>(widget); progress && progress->isVisible())
                return progress;
        return nullptr;
    }

    // True once a run has put a picture into its picture folder (in the writable folder): the map's.
    bool MapPictureMade() const
    {
        for (const QString& folder : QDir(temp.path()).entryList({QStringLiteral("imgcache-*")}, QDir::Dirs))
            if (!QDir(temp.file(folder)).entryList(QDir::Files).isEmpty())
                return true;
        return false;
    }

    // What the view's middle tile shows can change only when the view draws or moves: a look at its picture
    // is taken again only then, instead of at every tick of a run.
    class ViewLook
    {
    public:
        // True when the view drew or moved since the last call (the first call too); the view first draws
        // what it was asked to, as the picture's checks make it do.
        bool Changed(CTavrelView& shown)
        {
            shown.BackBuffer();
            const fe::geo::TileViewport& viewport = shown.MapServer().Viewport();
            const std::tuple now{shown.RenderCount(), viewport.zoom, viewport.centreX, viewport.centreY,
                                 viewport.width, viewport.height};
            const bool changed = !m_last || *m_last != now;
            m_last = now;
            return changed;
        }

    private:
        std::optional<std::tuple<int, int, double, double, int, int>> m_last;
    };

    // How many tiles the slow server was asked for.
    int SlowRequests() const
    {
        QFile log(scripts.file(QStringLiteral("requests.log")));
        return log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0;
    }

    // How many of the pale map's tiles lie in the cache.
    int PaleTilesCached() const
    {
        int count = 0;
        QDirIterator it(settings.tileCacheFolder + QStringLiteral("/_p"), QDir::Files, QDirIterator::Subdirectories);
        for (; it.hasNext(); it.next())
            ++count;
        return count;
    }

    QString writable;
    TempFolder served, scripts;
    std::unique_ptr<localserver::Server> files, slow;
    app::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(OutputTilesTest, TheViewKeepsFetchingWhileAnOutputWaitsForItsSlowTilesAndCancelEndsIt)
{
    WindowAnswersGate gate;  // the frame's outputs pass it
    CMainFrame frame(document, nullptr, gate);
    // A small window, so that the view's own redraws (a debug build with sanitizers) stay short.
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(700, 500));
    QElapsedTimer clock;
    clock.start();
    while (MiddleTileShows(*shown, SolidTile(kZoom6)) < 0.9 && clock.elapsed() < 20000)
        QTest::qWait(50);
    ASSERT_GE(MiddleTileShows(*shown, SolidTile(kZoom6)), 0.9);

    // A whole run: while the output waits for its slow tiles the window answers all the time, the view shows
    // its tiles and never "オフライン", and the zoom a user makes meanwhile (the view moved under the
    // progress window) fetches and shows the new level's tiles before the output's tiles are all in.
    bool offlineSeen = false, zoomedShown = false, zoomed = false;
    std::vector<std::pair<qint64, int>> cached;  // the map's tiles in the cache, by time
    std::vector<std::pair<qint64, bool>> zoomedShows;
    qint64 waitBegan = -1;  // when the output asked the slow server for its first tile
    const QImage zoom7 = SolidTile(kZoom7);
    ViewLook offlineLook, zoomedLook;
    bool zoomedShowsNow = false;
    RunOutput(frame, gate, [&](qint64 elapsed) {
        if (offlineLook.Changed(*shown))
            offlineSeen = offlineSeen || MiddleTileShowsPlaceholder(*shown, TilePlaceholder::Offline) > 0.5;
        if (!zoomed && elapsed > 500) {
            shown->ShowOverviewAt(kStart, 7);
            zoomed = true;
        }
        if (zoomed && zoomedLook.Changed(*shown))
            zoomedShowsNow = MiddleTileShows(*shown, zoom7) > 0.9;
        zoomedShows.emplace_back(elapsed, zoomed && zoomedShowsNow);
        cached.emplace_back(elapsed, PaleTilesCached());
        if (waitBegan < 0 && SlowRequests() > 0)
            waitBegan = elapsed;
    });
    // When the last of the map's tiles was in the cache: the wait for them lasted that long.
    const int mapTiles = PaleTilesCached();
    ASSERT_GE(mapTiles, 4);
    qint64 allTilesIn = -1;
    for (const auto& [elapsed, count] : cached)
        if (allTilesIn < 0 && count == mapTiles)
            allTilesIn = elapsed;
    ASSERT_GE(allTilesIn, (mapTiles - 1) * 500) << mapTiles << " tiles at half a second each";
    for (const auto& [elapsed, shows] : zoomedShows)
        zoomedShown = zoomedShown || (shows && elapsed < allTilesIn);
    // The window answered from the start of the run to its end: through the wait for the tiles (asked at
    // least once a tile), the drawing of the map picture and the assembling and saving of the workbook.
    ASSERT_GE(waitBegan, 0);
    ExpectTheWindowAnsweredEachStep(gate, mapTiles);
    EXPECT_FALSE(offlineSeen);
    EXPECT_TRUE(zoomedShown) << "the zoom made during the output showed its tiles while the output waited";
    EXPECT_TRUE(shown->MapServer().Server().HasWorker());
    const QString excel = document.GetProject().ExcelFolder();
    const QStringList written = FilesWithDigests(excel);
    ASSERT_EQ(written.filter(QStringLiteral(".xlsx")).size(), 1) << written.join(u'|').toStdString();
    EXPECT_TRUE(prompts.asked().empty());

    // Another map whose tiles are not cached: キャンセル during the wait ends the run there, tells the user,
    // and leaves the folder as it was. The run asks twice before it begins the map's workbook; it asks
    // next in the wait for the map's tiles, where it is held until the キャンセル has reached it.
    ASSERT_TRUE(document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].box = Rect2(139.800, 35.700, 139.806, 35.704);
        return true;
    }).Ok());
    std::atomic<int> heldAt{0}, cachedWhenHeld{0};
    const int cachedBefore = PaleTilesCached();
    gate.HoldAt([&](const app::ReportRunPoint& point) {
        if (point.asked <= 2)
            return false;
        heldAt = point.asked;
        cachedWhenHeld = PaleTilesCached();
        return true;
    });
    bool cancelled = false;
    RunOutput(frame, gate, [&](qint64) {
        CSubProgressDlg* progress = VisibleProgress();
        if (cancelled || !progress || !gate.Holding())
            return;
        QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
        cancelled = true;
    });
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(gate.CancelReachedTheHeldRun());
    EXPECT_LT(cachedWhenHeld - cachedBefore, mapTiles) << "the run was held before its tiles were in";
    ExpectTheRunEndedAtTheCancel(gate, heldAt);
    ExpectTheWindowAnsweredEachStep(gate, 1);
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("Excel出力がキャンセルされました。"));
    EXPECT_EQ(FilesWithDigests(excel), written);
    EXPECT_TRUE(shown->MapServer().Server().HasWorker());

    // The first map again, its tiles now in the cache: a キャンセル while the output prepares the workbook,
    // draws the map picture or puts the sheet together ends the run there, tells the user, leaves
    // the workbook the first run wrote byte for byte, and the window answers all the while. The run waits at
    // the moment's point until the キャンセル has reached it, so that the moment is the same on any build.
    ASSERT_TRUE(document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].box = Rect2(139.700, 35.600, 139.706, 35.604);
        return true;
    }).Ok());
    const struct
    {
        const char* when;
        std::function<bool(const app::ReportRunPoint&)> holdAt;
    } moments[] = {
        {"as the progress window shows", [](const app::ReportRunPoint&) { return true; }},
        // The run asks twice before it begins the map's workbook: before the map, and once the place of
        // the workbook was checked; it asks next amid the drawing of the map picture.
        {"while the map picture is drawn",
         [this](const app::ReportRunPoint& point) { return point.asked > 2 && !MapPictureMade(); }},
        {"once the map picture is made", [this](const app::ReportRunPoint&) { return MapPictureMade(); }},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.when);
        const size_t told = prompts.asked().size();
        std::atomic<int> momentAt{0};
        gate.HoldAt([&](const app::ReportRunPoint& point) {
            if (!moment.holdAt(point))
                return false;
            momentAt = point.asked;
            return true;
        });
        bool clicked = false;
        RunOutput(frame, gate, [&](qint64) {
            CSubProgressDlg* progress = VisibleProgress();
            if (clicked || !progress || !gate.Holding())
                return;
            QTest::mouseClick(progress->cancelButton(), Qt::LeftButton);
            clicked = true;
        });
        ASSERT_TRUE(clicked);
        EXPECT_TRUE(gate.CancelReachedTheHeldRun());
        ExpectTheRunEndedAtTheCancel(gate, momentAt);
        ExpectTheWindowAnsweredEachStep(gate, 1);
        ASSERT_EQ(prompts.asked().size(), told + 1);
        EXPECT_EQ(prompts.asked().back().text, QStringLiteral("Excel出力がキャンセルされました。"));
        EXPECT_EQ(FilesWithDigests(excel), written);
    }
}
