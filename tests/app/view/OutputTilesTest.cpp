// The main view and an output of a web map in one frame, each with its own local tile server: the output's
// map comes from a slow server (half a second a tile) while the view keeps fetching and showing its own.
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <string>

#include "MainViewFixture.h"
#include "app/FolderOpener.h"
#include "app/ScriptedPrompts.h"
#include "app/frame/ReportCommands.h"
#include "app/progress/SubProgressDlg.h"
#include "app/settings/TileSiteEdits.h"
#include "fe/geo/TileTextImage.h"
#include "model/LocationMap.h"

namespace {

using fe::geo::TilePlaceholder;

const QRgb kZoom6 = qRgb(200, 180, 120);
const QRgb kZoom7 = qRgb(40, 160, 90);
const QRgb kPale = qRgb(30, 60, 200);

// Every file below the folder with its size, relative to it.
QStringList FilesWithSizes(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files << QDir(folder).relativeFilePath(it.filePath()) + u' ' + QString::number(it.fileInfo().size());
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
        // The view's base map from a file server: zoom 6 and 7 around the start.
        for (const auto& [zoom, colour] : {std::pair{6, kZoom6}, std::pair{7, kZoom7}}) {
            const fe::geo::TileRange range = fe::geo::TileRangeAround(zoom, kStart, 2000, 1600);
            for (int x = range.x0; x <= range.x1; ++x)
                for (int y = range.y0; y <= range.y1; ++y)
                    ASSERT_TRUE(localserver::WriteFile(
                        served.file(QStringLiteral("t/%1/%2/%3.png").arg(zoom).arg(x).arg(y)),
                        localserver::SolidPng(colour)));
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
        // A pale web map of about 3 × 3 tiles at zoom 17, whose tiles are not cached.
        ASSERT_TRUE(document.Change(ProjectChange::Maps, [](Project& project) {
            ReportOutputOptions& o = project.outputOptions;
            o.outputKind = 1;
            o.outputMapSheets = 1;
            o.outputCover = o.outputLedger = o.outputPhotoList = 0;
            return project.maps.AddWebMap(LocationMap::kWebStandard + 1, Rect2(139.700, 35.600, 139.706, 35.604),
                                          17, false);
        }).Ok());
    }
    void TearDown() override
    {
        app::SetFolderOpener({});
        fe::SetWritableFolder(writable);
    }

    // A gap between two ticks of the test's timer during a run: how long, and when it ended (ms after the
    // run began).
    struct Gap
    {
        qint64 length;
        qint64 end;
    };

    // Runs the location-map output as the menu does (its dialog accepted), calling `tick` every 20 ms
    // meanwhile with the time since the run began; returns the gaps between the ticks.
    std::vector<Gap> RunOutput(CMainFrame& frame, const std::function<void(qint64)>& tick)
    {
        QElapsedTimer run, last;
        std::vector<Gap> gaps;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && !qobject_cast<CSubProgressDlg*>(dialog)) {
                dialog->accept();  // the output dialog: its choices are the project's
                run.start();
                last.start();
                return;
            }
            if (!run.isValid())
                return;
            gaps.push_back({last.restart(), run.elapsed()});
            tick(run.elapsed());
        });
        timer.start(20);
        app::OutputReportCommand(frame);
        timer.stop();
        if (run.isValid())
            gaps.push_back({last.elapsed(), run.elapsed()});
        return gaps;
    }

    // The longest gap that ended within (from, until), with the gaps over 200 ms listed for a failure message.
    static qint64 LongestWithin(const std::vector<Gap>& gaps, qint64 from, qint64 until, std::string& listed)
    {
        qint64 longest = 0;
        for (const Gap& gap : gaps) {
            if (gap.end <= from || gap.end >= until)
                continue;
            longest = std::max(longest, gap.length);
            if (gap.length > 200)
                listed += std::to_string(gap.length) + " ms ending at " + std::to_string(gap.end) + " ms; ";
        }
        return longest;
    }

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

    static QImage Solid(QRgb colour)
    {
        QImage solid(256, 256, QImage::Format_RGB32);
        solid.fill(colour);
        return solid;
    }

    QString writable;
    TempFolder served, scripts;
    std::unique_ptr<localserver::Server> files, slow;
    app::ScriptedPrompts prompts;
};

}  // namespace

TEST_F(OutputTilesTest, TheViewKeepsFetchingWhileAnOutputWaitsForItsSlowTilesAndCancelEndsIt)
{
    CMainFrame frame(&document);
    // A small window, so that the view's own redraws (a debug build with sanitizers) stay short.
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(700, 500));
    QElapsedTimer clock;
    clock.start();
    while (MiddleTileShows(*shown, Solid(kZoom6)) < 0.9 && clock.elapsed() < 20000)
        QTest::qWait(50);
    ASSERT_GE(MiddleTileShows(*shown, Solid(kZoom6)), 0.9);
    const QImage& offline = shown->MapServer().Server().Placeholders().Get(TilePlaceholder::Offline);

    // A whole run: while the output waits for its slow tiles the window answers all the time, the view shows
    // its tiles and never "オフライン", and the zoom a user makes meanwhile (the view moved under the
    // progress window) fetches and shows the new level's tiles before the output's tiles are all in.
    bool offlineSeen = false, zoomedShown = false, zoomed = false;
    std::vector<std::pair<qint64, int>> cached;  // the map's tiles in the cache, by time
    std::vector<std::pair<qint64, bool>> zoomedShows;
    qint64 waitBegan = -1;  // when the output asked the slow server for its first tile
    const std::vector<Gap> gaps = RunOutput(frame, [&](qint64 elapsed) {
        offlineSeen = offlineSeen || MiddleTileShows(*shown, offline) > 0.5;
        if (!zoomed && elapsed > 500) {
            shown->ShowOverviewAt(kStart, 7);
            zoomed = true;
        }
        zoomedShows.emplace_back(elapsed, zoomed && MiddleTileShows(*shown, Solid(kZoom7)) > 0.9);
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
    // The gaps that ended while the output waited for its tiles (the one in which the last tile came holds
    // the drawing of the map picture that follows the wait).
    ASSERT_GE(waitBegan, 0);
    std::string listed;
    EXPECT_LE(LongestWithin(gaps, waitBegan, allTilesIn, listed), 200) << listed;
    EXPECT_FALSE(offlineSeen);
    EXPECT_TRUE(zoomedShown) << "the zoom made during the output showed its tiles while the output waited";
    EXPECT_TRUE(shown->MapServer().Server().HasWorker());
    const QString excel = document.GetProject().ExcelFolder();
    const QStringList written = FilesWithSizes(excel);
    ASSERT_EQ(written.filter(QStringLiteral(".xlsx")).size(), 1) << written.join(u'|').toStdString();
    EXPECT_TRUE(prompts.asked().empty());

    // Another map whose tiles are not cached: キャンセル during the wait ends the run within a second, tells
    // the user, and leaves the folder as it was.
    ASSERT_TRUE(document.Change(ProjectChange::Maps, [](Project& project) {
        project.maps.maps[0].box = Rect2(139.800, 35.700, 139.806, 35.704);
        return true;
    }).Ok());
    QElapsedTimer sinceCancel;
    qint64 cancelAt = -1;
    const int askedBefore = SlowRequests();
    qint64 cancelledWaitBegan = -1;
    const std::vector<Gap> cancelledGaps = RunOutput(frame, [&](qint64 elapsed) {
        if (cancelledWaitBegan < 0 && SlowRequests() > askedBefore)
            cancelledWaitBegan = elapsed;
        // キャンセル once the output has waited for its tiles a while.
        if (sinceCancel.isValid() || cancelledWaitBegan < 0 || elapsed < cancelledWaitBegan + 700)
            return;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<CSubProgressDlg*>(widget); progress && progress->isVisible()) {
                progress->cancelButton()->click();
                sinceCancel.start();
                cancelAt = elapsed;
            }
    });
    ASSERT_TRUE(sinceCancel.isValid());
    EXPECT_LT(sinceCancel.elapsed(), 1000);
    listed.clear();
    ASSERT_GE(cancelledWaitBegan, 0);
    EXPECT_LE(LongestWithin(cancelledGaps, cancelledWaitBegan, cancelAt + 1, listed), 200) << listed;
    ASSERT_EQ(prompts.asked().size(), 1u);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("Excel出力がキャンセルされました。"));
    EXPECT_EQ(FilesWithSizes(excel), written);
    EXPECT_TRUE(shown->MapServer().Server().HasWorker());
}
