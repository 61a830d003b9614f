#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <atomic>
#include <string>

#include "LocalServers.h"
#include "TempFolder.h"
#include "fe/geo/TileService.h"

using namespace fe::geo;
using namespace localserver;

namespace {

// An asker that only counts what the service told it.
struct CountingAsker : TileAsker
{
    void TileSettled(const QString&) override { ++settled; }
    std::atomic<int> settled{0};
};

// The request paths the local server logged, in the order they came.
QStringList Logged(const QString& log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// A service on a fresh cache folder whose site answers each tile after half a second, and an output that
// waits for its tiles.
class TileServiceQueues : public testing::Test
{
protected:
    void SetUp() override
    {
        http = StartMisbehavingServer(temp.path(), SolidPng(qRgb(20, 120, 220)), log);
        ASSERT_TRUE(http && http->IsUp());
        ASSERT_TRUE(QDir().mkpath(temp.file("cache")));
        service = TileService::ForFolder(temp.file("cache"));
        ASSERT_TRUE(service);
        site = LocalSite(http->BaseUrl(), "/slow");
        service->Attach(output);
    }
    void TearDown() override
    {
        if (service)
            service->Detach(output);
    }

    // Queues tiles (10, x, 7) for the output and returns once the first is being downloaded.
    void OutputAsks(int count)
    {
        for (int x = 0; x < count; ++x)
            service->Request(site, TileIndex(10, x, 7), TileQueue::Bulk, &output);
        ASSERT_TRUE(WaitFor([&] { return Logged(log).size() == 1; }));
    }
    void ViewAsks(int x) { service->Request(site, TileIndex(10, x, 7), TileQueue::OnScreen); }
    // The logged requests once the output's tiles have all settled, one line.
    std::string LoggedWhenSettled()
    {
        EXPECT_TRUE(WaitFor([&] { return service->Pending(output) == 0; }, 15000));
        return Logged(log).join(u' ').toStdString();
    }

    TempFolder temp;
    const QString log = temp.file("requests.log");
    std::unique_ptr<Server> http;
    std::shared_ptr<TileService> service;
    TileSite site;
    CountingAsker output;
};

}  // namespace

// The view asks for tiles an output already waits for in the bulk queue: those are fetched next, ahead of
// the output's other tiles, and still count for the output until they arrive. A tile being downloaded, or
// one only the view wants, is not queued twice.
TEST_F(TileServiceQueues, AnOnScreenRequestTakesATileAheadOutOfTheBulkQueue)
{
    OutputAsks(5);
    ViewAsks(4);
    ViewAsks(0);  // being downloaded
    ViewAsks(9);
    ViewAsks(4);
    EXPECT_EQ(service->OnScreenKeys(), (std::vector<TileIndex>{TileIndex(10, 4, 7), TileIndex(10, 9, 7)}));
    EXPECT_EQ(service->Pending(output), 5);
    EXPECT_EQ(LoggedWhenSettled(), "/slow/10/0/7.png /slow/10/4/7.png /slow/10/9/7.png /slow/10/1/7.png "
                                   "/slow/10/2/7.png /slow/10/3/7.png");
    EXPECT_EQ(output.settled.load(), 6);
}

// A tile the view asked for and then no longer shows goes back behind the output's tiles, since the
// output still waits for it; a tile only the view wanted is dropped.
TEST_F(TileServiceQueues, AClearedOnScreenQueueKeepsTheTilesAnOutputWaitsFor)
{
    OutputAsks(3);
    ViewAsks(1);
    ViewAsks(9);
    service->ClearOnScreen();
    EXPECT_EQ(service->OnScreenCount(), 0);
    EXPECT_EQ(LoggedWhenSettled(), "/slow/10/0/7.png /slow/10/2/7.png /slow/10/1/7.png");
}

// Two programs that share one cache folder (the same folder, or one through a link) download at the same
// time: each tile lands under its own name with its own picture. One program's tile is on its way (its
// server answers after half a second) while the other's arrives and is stored.
TEST(TileServiceFolder, TwoProgramsOnOneCacheFolderStoreEachTileUnderItsOwnName)
{
    TempFolder temp;
    const QString log = temp.file("requests.log");
    const auto slow = StartMisbehavingServer(temp.path(), SolidPng(qRgb(20, 120, 220)), log);
    ASSERT_TRUE(slow && slow->IsUp());
    ASSERT_TRUE(WriteFile(temp.file("www/t/4/3/6.png"), SolidPng(qRgb(200, 30, 40))));
    const auto quick = StartFileServer(temp.file("www"));
    ASSERT_TRUE(quick->IsUp());
    const QString cache = temp.file("geocache");
    ASSERT_TRUE(QDir().mkpath(cache));
    ASSERT_TRUE(QFile::link(cache, temp.file("shared")));

    struct Program
    {
        QString folder;
        TileSite site;
        TileIndex tile;
        QString stored;
        QRgb colour;
    };
    const Program programs[] = {
        {cache, LocalSite(slow->BaseUrl(), "/slow"), TileIndex(4, 3, 5), cache + "/_slow/4/3/5.png",
         qRgb(20, 120, 220)},
        {cache, LocalSite(quick->BaseUrl(), "/t"), TileIndex(4, 3, 6), cache + "/_t/4/3/6.png",
         qRgb(200, 30, 40)},
        {temp.file("shared"), LocalSite(quick->BaseUrl(), "/t"), TileIndex(4, 3, 6), cache + "/_t/4/3/6.png",
         qRgb(200, 30, 40)},
    };
    for (const int other : {1, 2}) {
        SCOPED_TRACE(other == 1 ? "the same folder" : "through a link");
        QDir(cache).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(cache));
        QFile::remove(log);
        // Each program has its own service on the folder, as two processes do.
        TileService first(programs[0].folder);
        TileService second(programs[other].folder);
        first.Request(programs[0].site, programs[0].tile, TileQueue::Bulk);
        ASSERT_TRUE(WaitFor([&] { return !Logged(log).isEmpty(); }));
        second.Request(programs[other].site, programs[other].tile, TileQueue::Bulk);
        for (const int k : {0, other}) {
            EXPECT_TRUE(WaitFor([&] { return QFileInfo::exists(programs[k].stored); }, 15000)) << k;
            EXPECT_EQ(QImage(programs[k].stored).pixel(100, 100), programs[k].colour) << k;
        }
        first.Stop();
        second.Stop();
        QStringList left;
        QDirIterator it(cache, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext())
            left << QDir(cache).relativeFilePath(it.next());
        left.sort();
        EXPECT_EQ(left, QStringList({"_slow/4/3/5.png", "_t/4/3/6.png"}));
    }
}
