#include <gtest/gtest.h>

#include <thread>

#include "ConverterOpenCount.h"
#include "fe/Cp932.h"

// A DXF or a shapefile converts thousands of short texts: every way of converting one (to CP932, its byte
// count, back from CP932) takes the thread's own converter instead of opening one per text, and a text that
// failed to convert leaves nothing behind for the next.
TEST(Cp932Converters, TextsConvertedOneAfterAnotherOpenNoConverterEach)
{
    const QString good = QStringLiteral("写真①ｱ");
    const QByteArray goodBytes("\x8E\xCA\x90\x5E\x87\x40\xB1");
    const auto convertMany = [&](int& opened, bool& allRight) {
        const int before = ConvertersOpened();
        allRight = true;
        for (int k = 0; k < 200; ++k) {
            bool ok = true;
            // A character CP932 lacks and a cut lead byte between the good texts.
            (void)fe::ToCp932(QStringLiteral("a😀b"), &ok);
            allRight = allRight && !ok;
            allRight = allRight && fe::ToCp932(good, &ok) == goodBytes && ok;
            allRight = allRight && fe::Cp932ByteCount(good) == goodBytes.size();
            (void)fe::FromCp932(QByteArray("x\x8E"), &ok);
            allRight = allRight && !ok;
            allRight = allRight && fe::FromCp932(goodBytes, &ok) == good && ok;
        }
        opened = ConvertersOpened() - before;
    };
    int opened = 0;
    bool allRight = false;
    convertMany(opened, allRight);
    EXPECT_TRUE(allRight);
    // One converter each way at most (none when this thread converted before).
    EXPECT_LE(opened, 2);
    // Another thread converts with converters of its own, the same way.
    int openedThere = 0;
    bool allRightThere = false;
    std::thread([&] { convertMany(openedThere, allRightThere); }).join();
    EXPECT_TRUE(allRightThere);
    EXPECT_EQ(openedThere, 2);
}
