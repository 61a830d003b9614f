// A thumbnail whose read was under way when the pictures were reset (a new fill of the photo list, a turned
// photo) is read again when its cell is wanted: the read begun before brings nothing, so the cell would
// otherwise stay empty for good.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/thumbs/ThumbPictures.h"

namespace {

using app::ThumbPictures;

// A reader whose first read waits until it is let go, the window's thread told when it began.
struct HeldFirstRead
{
    std::mutex lock;
    std::condition_variable changed;
    bool began = false;
    bool letGo = false;
    std::atomic<int> reads{0};

    QImage Read()
    {
        if (reads.fetch_add(1) == 0) {
            std::unique_lock hold(lock);
            began = true;
            changed.notify_all();
            changed.wait(hold, [this] { return letGo; });
        }
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        return picture;
    }
    void WaitUntilBegun()
    {
        std::unique_lock hold(lock);
        changed.wait(hold, [this] { return began; });
    }
    void LetGo()
    {
        const std::lock_guard hold(lock);
        letGo = true;
        changed.notify_all();
    }
};

}  // namespace

TEST(ThumbReadsAfterReset, AReadUnderWayAtAResetIsMadeAgainForTheCellWantedAfterIt)
{
    HeldFirstRead reader;
    ThumbPictures pictures([&reader](const QString&, QSize) { return reader.Read(); }, 1);
    std::vector<std::int32_t> arrived;
    QObject::connect(&pictures, &ThumbPictures::Arrived,
                     [&arrived](const std::vector<std::int32_t>& ids) { arrived.insert(arrived.end(), ids.begin(), ids.end()); });
    pictures.Reset(QStringLiteral("/nowhere/"), QSize(8, 6));
    pictures.Want({7});
    reader.WaitUntilBegun();
    // The list fills again while photo 7's read is under way, and wants the same cell.
    pictures.Reset(QStringLiteral("/nowhere/"), QSize(8, 6));
    pictures.Want({7});
    reader.LetGo();
    ASSERT_TRUE(QTest::qWaitFor([&pictures] { return !pictures.Reading(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pictures.Holds(7)) << "the cell wanted after the reset never got its picture";
    EXPECT_EQ(arrived, std::vector<std::int32_t>{7});
    EXPECT_EQ(reader.reads.load(), 2);
}
