// The real view fetching its tiles from local servers: clearing the tile cache and editing the tile
// sites through the frame's commands, the placeholders of tiles whose download failed, and the download
// worker resting while there is nothing to fetch.
#include <QApplication>
#include <QDirIterator>
#include <QTimer>
#include <cmath>

#include "SettleEvents.h"
#include "MainViewFixture.h"
#include "ServedTileChecks.h"
#include "app/ScriptedPrompts.h"
#include "app/controls/Spread7U.h"
#include "app/defs/CommandIds.h"
#include "app/frame/SettingsCommands.h"
#include "app/settings/SetTileDlg.h"
#include "app/settings/TileSiteEdits.h"
#include "fe/AppFolders.h"
#include "fe/geo/TileService.h"

namespace {

using fe::geo::TilePlaceholder;

const QRgb kEdited = qRgb(30, 90, 200);

// The tile files below the folder, relative to it.
QStringList TileFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

class ViewTilesTest : public MainViewTest
{
protected:
    // The settings files of the tile commands go to the test's own folder.
    void SetUp() override
    {
        MainViewTest::SetUp();
        writable = fe::GetWritableFolder();
        fe::SetWritableFolder(temp.path());
    }
    void TearDown() override { fe::SetWritableFolder(writable); }

    // Serves a tile of one colour under <path>/<zoom>/<x>/<y>.png for every tile that a view of up to
    // 2000 × 1600 pixels shows around the start at the zoom.
    void Serve(const QString& path, int zoom, QRgb colour)
    {
        const QByteArray png = localserver::SolidPng(colour);
        const fe::geo::TileRange range = fe::geo::TileRangeAround(zoom, kStart, 2000, 1600);
        for (int x = range.x0; x <= range.x1; ++x)
            for (int y = range.y0; y <= range.y1; ++y)
                ASSERT_TRUE(localserver::WriteFile(
                    served.file(QStringLiteral("%1/%2/%3/%4.png").arg(path).arg(zoom).arg(x).arg(y)), png));
    }

    // Starts the file server over the served folder and points the three base maps at it.
    void StartServing()
    {
        http = localserver::StartFileServer(served.path());
        ASSERT_TRUE(http && http->IsUp());
        for (fe::geo::TileSite& site : settings.tileSites)
            site.baseUrl = http->BaseUrl();
    }

    // Waits (the view's timer redrawing as tiles come) until the middle tile shows mostly the colour.
    static bool WaitForMiddleColour(CTavrelView& shown, QRgb colour, int milliseconds = 20000)
    {
        const QImage solid = SolidTile(colour);
        QElapsedTimer clock;
        clock.start();
        while (MiddleTileShows(shown, solid) < 0.9) {
            if (clock.elapsed() > milliseconds)
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    // A server of the tests' own (localserver::StartMisbehavingServer), logging the paths asked for into
    // requestLog.
    std::unique_ptr<localserver::Server> StartMisbehaving()
    {
        auto server =
            localserver::StartMisbehavingServer(scripts.path(), localserver::SolidPng(kZoom6), requestLog);
        EXPECT_TRUE(server && server->IsUp());
        return server;
    }

    QString writable;
    TempFolder served, scripts;
    const QString requestLog = scripts.file(QStringLiteral("requests.log"));
    std::unique_ptr<localserver::Server> http;
    app::ScriptedPrompts prompts;
};

TEST_F(ViewTilesTest, ClearingTheCacheKeepsTheMapFetchingAndNeverDeletesAWideFolder)
{
    Serve(QStringLiteral("t"), 6, kZoom6);
    Serve(QStringLiteral("t"), 7, kZoom7);
    StartServing();
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(1280, 900));
    ASSERT_TRUE(WaitForMiddleColour(*shown, kZoom6));
    ASSERT_FALSE(TileFiles(cacheFolder).isEmpty());

    prompts.QueueAnswer(app::PromptAnswer::Ok);
    frame.RunCommand(app::kCmdClearTileCache);
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("地理院タイルキャッシュをクリアします。"));
    EXPECT_EQ(prompts.asked()[1].text, QStringLiteral("キャッシュを削除しました。"));
    EXPECT_TRUE(QFileInfo(cacheFolder).isDir());
    EXPECT_TRUE(shown->MapServer().Server().HasWorker());

    // A zoom after the clear: its tiles are downloaded again, stored and shown.
    QTest::keyClick(shown, Qt::Key_Up);
    ASSERT_EQ(shown->Zoom(), 7);
    EXPECT_TRUE(WaitForMiddleColour(*shown, kZoom7));
    EXPECT_FALSE(TileFiles(cacheFolder + QStringLiteral("/_t/7")).isEmpty());

    // A cache folder that is the home folder or holds it, or a link to anywhere, is never emptied: the
    // clear says why and deletes nothing, not even tiles that lie behind the link.
    const QByteArray home = qgetenv("HOME");
    const QString fakeHome = temp.file(QStringLiteral("homes/user"));
    ASSERT_TRUE(localserver::WriteFile(fakeHome + QStringLiteral("/document.txt"), "keep"));
    ASSERT_TRUE(localserver::WriteFile(fakeHome + QStringLiteral("/_t/6/1/2.png"), "keep"));
    const QString linked = temp.file(QStringLiteral("linkedcache"));
    ASSERT_TRUE(QFile::link(fakeHome, linked));
    qputenv("HOME", fakeHome.toUtf8());
    for (const QString& wide : {fakeHome, temp.file(QStringLiteral("homes")), linked}) {
        SCOPED_TRACE(wide.toStdString());
        settings.tileCacheFolder = wide;
        prompts.clear();
        prompts.QueueAnswer(app::PromptAnswer::Ok);
        frame.RunCommand(app::kCmdClearTileCache);
        ASSERT_EQ(prompts.asked().size(), 2u);
        EXPECT_TRUE(prompts.asked()[1].text.contains(QStringLiteral("クリアしませんでした")))
            << prompts.asked()[1].text.toStdString();
        EXPECT_TRUE(QFileInfo::exists(fakeHome + QStringLiteral("/document.txt")));
        EXPECT_TRUE(QFileInfo::exists(fakeHome + QStringLiteral("/_t/6/1/2.png")));
    }
    qputenv("HOME", home);
    settings.tileCacheFolder = cacheFolder;
}

// A server that answers once with a page in place of the picture (a captive portal) and then with the
// picture: the tile shows the download error, and the cache clear forgets the failure, so the tile is
// asked for again at once.
TEST_F(ViewTilesTest, ATileRefusedOnceComesBackWithTheCacheClear)
{
    // The folder's tile service waits a minute before it asks again for a failed tile, from the very first
    // failure on: nothing but the clear brings the tile back within the test's wait. (Set on the server
    // after the view has started, the delay would come too late for the first failures, which the view's
    // start may already have recorded with the two-second default.)
    ASSERT_TRUE(QDir().mkpath(cacheFolder));
    const std::shared_ptr<fe::geo::TileService> service = fe::geo::TileService::ForFolder(cacheFolder);
    ASSERT_TRUE(service);
    service->SetRetryDelays(std::chrono::seconds(60), std::chrono::seconds(60));
    Serve(QStringLiteral("t"), 6, kZoom6);
    // Every tile of zoom 6 answers with a page first.
    const fe::geo::TileRange range = fe::geo::TileRangeAround(6, kStart, 2000, 1600);
    for (int x = range.x0; x <= range.x1; ++x)
        for (int y = range.y0; y <= range.y1; ++y)
            ASSERT_TRUE(localserver::WriteFile(served.file(QStringLiteral("t/6/%1/%2.png").arg(x).arg(y)),
                                               "<html>log in first</html>"));
    StartServing();
    CMainFrame frame(document);
    CTavrelView* shown = ShowViewInFrame(document, frame, QSize(1280, 900));
    QElapsedTimer clock;
    clock.start();
    while (MiddleTileShowsPlaceholder(*shown, TilePlaceholder::DownloadError) < 0.9 &&
           clock.elapsed() < 15000)
        QTest::qWait(50);
    ASSERT_GE(MiddleTileShowsPlaceholder(*shown, TilePlaceholder::DownloadError), 0.9);

    Serve(QStringLiteral("t"), 6, kZoom6);
    QTest::qWait(300);
    EXPECT_GE(MiddleTileShowsPlaceholder(*shown, TilePlaceholder::DownloadError), 0.9);
    prompts.QueueAnswer(app::PromptAnswer::Ok);
    frame.RunCommand(app::kCmdClearTileCache);
    EXPECT_TRUE(WaitForMiddleColour(*shown, kZoom6, 15000));
}

TEST_F(ViewTilesTest, AnEditedTileSiteIsFetchedAtOnceWhetherOrNotTheCacheIsCleared)
{
    // The settings files the command reads, naming the local server; the first base map's path
    // "/t" is served nothing, the edited "/new" the tiles.
    Serve(QStringLiteral("new"), 6, kEdited);
    StartServing();
    app::TileSiteGroups groups;
    for (int k = 0; k < 3; ++k)
        groups[size_t(k)] = app::TileSiteFields::Of(settings.tileSites[size_t(k)]);
    const QString list = AppSettings::TileSiteListPath();
    ASSERT_TRUE(app::WriteTileSiteList(list, groups));
    QFile::remove(app::SettingsFilePath());

    for (const app::PromptAnswer clear : {app::PromptAnswer::Yes, app::PromptAnswer::No}) {
        SCOPED_TRACE(clear == app::PromptAnswer::Yes ? "cleared" : "kept");
        ASSERT_TRUE(app::WriteTileSiteList(list, groups));
        (void)settings.MergeTileSiteList();
        CMainFrame frame(document);
        CTavrelView* shown = ShowViewInFrame(document, frame, QSize(1280, 900));
        ASSERT_EQ(shown->MapServer().Server().Site().path, QStringLiteral("/t"));

        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<app::CSetTileDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            app::CSpread7U& grid = *dialog->Grid(0);
            grid.SetCol(3);
            grid.SetRow(1);
            grid.SetText(QStringLiteral("/new"));
            dialog->OkButton()->click();
        });
        prompts.clear();
        prompts.QueueAnswer(clear);
        const int renders = shown->RenderCount();
        frame.RunCommand(app::kCmdTileSettings);

        // Drawn again on the next turn, and the next requests go to the edited path.
        SettleEvents();
        EXPECT_GT(shown->RenderCount(), renders);
        EXPECT_EQ(shown->MapServer().Server().Site().path, QStringLiteral("/new"));
        EXPECT_EQ(prompts.asked().size(), clear == app::PromptAnswer::Yes ? 2u : 1u);
        EXPECT_TRUE(WaitForMiddleColour(*shown, kEdited));
    }
}

TEST_F(ViewTilesTest, AFailedTileShowsWhyItIsMissingAndIsStillRetried)
{
    const auto misbehaving = StartMisbehaving();
    ASSERT_TRUE(misbehaving && misbehaving->IsUp());
    struct Case
    {
        const char* what;
        QString baseUrl;
        TilePlaceholder shown;
    };
    const Case cases[] = {
        {"nothing listens", QStringLiteral("http://127.0.0.1:9"), TilePlaceholder::Offline},
        {"server error", misbehaving->BaseUrl() + QStringLiteral("/errorpng"), TilePlaceholder::DownloadError},
        {"refused for good", misbehaving->BaseUrl() + QStringLiteral("/missing"), TilePlaceholder::DownloadError},
        {"no answer yet", misbehaving->BaseUrl() + QStringLiteral("/stall"), TilePlaceholder::Downloading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (fe::geo::TileSite& site : settings.tileSites)
            site.baseUrl = c.baseUrl;
        view.reset();
        Start();
        view->MapServer().Server().SetRetryDelays(std::chrono::milliseconds(300), std::chrono::seconds(1));
        (void)view->RestartTileRequests();
        view->RenderAndUpdate();
        QElapsedTimer clock;
        clock.start();
        while (MiddleTileShowsPlaceholder(*view, c.shown) < 0.9 && clock.elapsed() < 15000)
            QTest::qWait(50);
        EXPECT_GE(MiddleTileShowsPlaceholder(*view, c.shown), 0.9);
    }

    // A tile that failed for the moment is asked for again, its placeholder staying meanwhile.
    for (fe::geo::TileSite& site : settings.tileSites)
        site.baseUrl = cases[1].baseUrl;
    view.reset();
    Start();
    view->MapServer().Server().SetRetryDelays(std::chrono::milliseconds(300), std::chrono::seconds(1));
    (void)view->RestartTileRequests();
    view->RenderAndUpdate();
    const fe::geo::TileViewport& viewport = view->MapServer().Viewport();
    const QString middle = QStringLiteral("/errorpng/t/%1/%2/%3.png")
                               .arg(viewport.zoom)
                               .arg(int(std::floor(viewport.centreX / 256)))
                               .arg(int(std::floor(viewport.centreY / 256)));
    const auto asked = [&] {
        QFile file(requestLog);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count(middle.toUtf8() + '\n')) : 0;
    };
    const int before = asked();
    QElapsedTimer clock;
    clock.start();
    while (asked() < before + 3 && clock.elapsed() < 15000)
        QTest::qWait(50);
    EXPECT_GE(asked(), before + 3);
    EXPECT_GE(MiddleTileShowsPlaceholder(*view, TilePlaceholder::DownloadError), 0.9);
}

// A tile the server refuses after the view's last drawing is shown as refused at the redraw its refusal
// asks for: no retry delay runs out meanwhile to redraw the view, and nothing else moves it.
TEST_F(ViewTilesTest, ATileRefusedAfterTheLastDrawingShowsTheErrorAtTheNextRedraw)
{
    const auto refusing = StartMisbehaving();
    ASSERT_TRUE(refusing && refusing->IsUp());
    Start();
    fe::geo::TileServer& server = view->MapServer().Server();
    server.SetRetryDelays(std::chrono::seconds(60), std::chrono::seconds(60));
    // The refusing site is opened only now, so that none of its tiles was asked for before this drawing.
    for (fe::geo::TileSite& site : settings.tileSites)
        site.baseUrl = refusing->BaseUrl() + QStringLiteral("/missing");
    ASSERT_TRUE(view->RestartTileRequests());
    view->RenderAndUpdate();
    const int renders = view->RenderCount();
    ASSERT_GE(MiddleTileShowsPlaceholder(*view, TilePlaceholder::Downloading), 0.9);

    QElapsedTimer clock;
    clock.start();
    while (MiddleTileShowsPlaceholder(*view, TilePlaceholder::DownloadError) < 0.9 && clock.elapsed() < 15000)
        QTest::qWait(50);
    EXPECT_GE(MiddleTileShowsPlaceholder(*view, TilePlaceholder::DownloadError), 0.9);
    EXPECT_GT(view->RenderCount(), renders);
    // Asked for once: the redraw came from the refusal, not from a retry.
    const fe::geo::TileViewport& viewport = view->MapServer().Viewport();
    const QString middle = QStringLiteral("/missing/t/%1/%2/%3.png")
                               .arg(viewport.zoom)
                               .arg(int(std::floor(viewport.centreX / 256)))
                               .arg(int(std::floor(viewport.centreY / 256)));
    QFile file(requestLog);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count(middle.toUtf8() + '\n'), 1);
}

TEST_F(ViewTilesTest, TheWorkerRestsWhileNothingIsQueued)
{
    FillCache(kStart, 6);
    Serve(QStringLiteral("t"), 7, kZoom7);
    StartServing();
    Start(QSize(kWidth, kHeight));
    fe::geo::TileServer& server = view->MapServer().Server();
    ASSERT_TRUE(server.HasWorker());
    QTest::qWait(400);
    EXPECT_EQ(server.WorkerTurns(), 0) << "the worker woke with nothing to fetch";

    // A request wakes it at once; once every tile of the view is in, it rests again.
    QTest::keyClick(view.get(), Qt::Key_Up);
    ASSERT_TRUE(WaitForMiddleColour(*view, kZoom7));
    const fe::geo::TileRange range = fe::geo::TileRangeAround(7, kStart, kWidth, kHeight);
    const qsizetype inView = qsizetype(range.x1 - range.x0 + 1) * (range.y1 - range.y0 + 1);
    QElapsedTimer clock;
    clock.start();
    while ((TileFiles(cacheFolder + QStringLiteral("/_t/7")).size() < inView || server.QueueSize() > 0) &&
           clock.elapsed() < 20000)
        QTest::qWait(50);
    ASSERT_EQ(TileFiles(cacheFolder + QStringLiteral("/_t/7")).size(), inView);
    QTest::qWait(100);
    const int turns = server.WorkerTurns();
    EXPECT_GT(turns, 0);
    QTest::qWait(400);
    EXPECT_EQ(server.WorkerTurns(), turns);
}

}  // namespace
