#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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
