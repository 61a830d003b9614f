#include <gtest/gtest.h>

#include <QFile>

#include "TempFolder.h"
#include "fe/BoundedRead.h"

// A read takes what the file holds up to the bound, and its buffer is sized by what it read, not by the
// bound: a small file read under a bound of 256 MB must not take 256 MB.
TEST(BoundedRead, ReadsWhatTheFileHoldsUpToTheBoundInABufferOfThatSize)
{
    struct Case {
        qint64 fileBytes;
        qint64 bound;
        qint64 expected;
    };
    const Case cases[] = {
        {0, 100, 0},                      // empty file
        {10, 256ll << 20, 10},            // small file, large bound
        {200000, 200001, 200000},         // file one byte under the bound, across blocks
        {200000, 150000, 150000},         // file beyond the bound: the bound's worth
        {65536, 65536, 65536},            // exactly one block
    };
    TempFolder temp;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileBytes << " bytes, bound " << c.bound);
        QByteArray content(c.fileBytes, Qt::Uninitialized);
        for (qint64 i = 0; i < c.fileBytes; ++i)
            content[i] = static_cast<char>(i * 7 + i / 251);
        const QString path = temp.file(QStringLiteral("f%1.bin").arg(c.fileBytes));
        QFile write(path);
        ASSERT_TRUE(write.open(QIODevice::WriteOnly));
        ASSERT_EQ(write.write(content), c.fileBytes);
        write.close();

        QFile read(path);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        const QByteArray bytes = fe::ReadUpTo(read, c.bound);
        EXPECT_EQ(bytes, content.left(c.expected));
        EXPECT_EQ(read.error(), QFileDevice::NoError);
        EXPECT_LE(bytes.capacity(), c.expected + 64 * 1024 + 1);
    }
}
