/*
 * Checks the binary file classes FileRB (reader) and FileWB (writer) through their own output and
 * through hand-built bytes: numbers are little-endian with no padding, and a text is a 32-bit
 * count of UTF-16 units followed by the units. A count of 8000 or more throws a length Failure,
 * and input that runs short throws "File.readBin". The writer puts nothing into the file until
 * close(), so a throw or a destruction without close leaves the old file whole and no other file
 * beside it. Readers refuse anything but a regular file at once.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "FileBytes.h"
#include "TempFolder.h"
#include "TestFifo.h"
#include "fe/File.h"

namespace {

// Builds the four bytes low byte first, so Le32(7999), which is 0x1F3F, gives 3F 1F 00 00: the
// count field a text record starts with.
QByteArray Le32(quint32 v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return b;
}

// Lays out each UTF-16 unit as two bytes, low byte first, so "ab" becomes 61 00 62 00.
QByteArray Units(const QString& text)
{
    QByteArray b;
    for (QChar c : text) {
        b.append(static_cast<char>(c.unicode() & 0xFF));
        b.append(static_cast<char>(c.unicode() >> 8));
    }
    return b;
}

}  // namespace

TEST(FileBinary, PrimitivesAreLittleEndianWithoutPadding)
{
    TempFolder temp;
    const QString path = temp.file("記録.bin");
    fe::FileWB out(path);
    ASSERT_TRUE(out.isOpen());
    out.writeBinInt32(-2).writeBinByte(1).writeBinDouble(1.5).writeBinText(QString());
    out << QStringLiteral("AB");
    ASSERT_TRUE(out.close());
    // -2 is FE FF FF FF, the byte 01 follows with no padding, 1.5 is the double 0x3FF8000000000000
    // in reversed bytes, the empty text is a count of 0 with no units, and "AB" is a count of 2
    // then 41 00 42 00.
    const QByteArray expected = QByteArray::fromHex(
        "feffffff"
        "01"
        "000000000000f83f"
        "00000000"
        "02000000"
        "41004200");
    EXPECT_EQ(ReadAll(path), expected);

    fe::FileRB in(path);
    ASSERT_TRUE(in.isOpen());
    qint32 i = 0;
    quint8 b = 0;
    double d = 0;
    // Starts as "x" so the check shows that a zero-count record clears the target rather than
    // leaving it as it was.
    QString empty = QStringLiteral("x"), ab;
    in.readBinInt32(i).readBinByte(b).readBinDouble(d) >> empty >> ab;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(d, 1.5);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(ab, QStringLiteral("AB"));
}

TEST(FileBinary, TextRecordLimitsAndNulUnits)
{
    TempFolder temp;
    const QString path = temp.file("t.bin");
    const QString long7999(7999, u'x');
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool throwsLength;
        QString text;
    };
    // The cases sit on both sides of the limit: 7999 units read, while 8000 and 0xFFFFFFFF are
    // refused on the count alone. In the NUL case the count of 4 covers a, b, NUL and c, so all
    // four units are consumed even though the text stops at "ab". Every case ends in 42 to show
    // where the reader stands afterwards.
    const Case cases[] = {
        {"7999 units read", Le32(7999) + Units(long7999) + Le32(42), false, long7999},
        {"NUL cuts the text, the next field stays in place",
         Le32(4) + Units(QStringLiteral("ab")) + QByteArray(2, 0) + Units(QStringLiteral("c")) + Le32(42),
         false, QStringLiteral("ab")},
        {"8000 units refused", Le32(8000) + Le32(42), true, QString()},
        {"huge count refused", Le32(0xFFFFFFFF) + Le32(42), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.bytes);
        fe::FileRB in(path);
        QString text;
        qint32 next = 0;
        if (c.throwsLength) {
            try {
                in >> text;
                FAIL() << "no throw";
            } catch (const fe::Failure& e) {
                EXPECT_EQ(e.Text(), QStringLiteral("FileRB.operator>>(Text):length error"));
            }
            // Nothing after the count was consumed.
            in.readBinInt32(next);
        } else {
            in >> text;
            in.readBinInt32(next);
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(next, 42);
    }
}

TEST(FileBinary, NonBmpCharacterCountsTwoUnits)
{
    TempFolder temp;
    const QString path = temp.file("u.bin");
    const QString text = QString::fromUcs4(U"\U00020B9F");  // a kanji outside the BMP
    fe::FileWB out(path);
    out.writeBinText(text);
    ASSERT_TRUE(out.close());
    // U+20B9F is held as a surrogate pair, so its count is 2, not 1.
    EXPECT_EQ(ReadAll(path).left(4), Le32(2));
    fe::FileRB in(path);
    QString back;
    in >> back;
    EXPECT_EQ(back, text);
}

TEST(FileBinary, TruncatedFileThrowsReadBin)
{
    TempFolder temp;
    const QString path = temp.file("cut.bin");
    // The first bytes are half of an int32; the second promise 3 units but hold only 2, so the
    // text runs off the end of the file.
    const QByteArray cases[] = {QByteArray("\x01\x02", 2), Le32(3) + Units(QStringLiteral("ab"))};
    for (const QByteArray& bytes : cases) {
        WriteAll(path, bytes);
        fe::FileRB in(path);
        try {
            // The two-byte case is the one read as a number; the other is read as a text.
            if (bytes.size() == 2) {
                qint32 v;
                in.readBinInt32(v);
            } else {
                QString t;
                in >> t;
            }
            ADD_FAILURE() << "no throw";
        } catch (const fe::Failure& e) {
            EXPECT_EQ(e.Text(), QStringLiteral("File.readBin"));
        }
    }
}

TEST(FileBinary, OverLongTextIsRefusedAndTheOldFileStays)
{
    TempFolder temp;
    const QString path = temp.file("project.bin");
    WriteAll(path, QByteArray("old"));

    fe::FileWB out(path);
    ASSERT_TRUE(out.isOpen());
    out.writeBinInt32(7);
    // Writing obeys the same limit as reading: 7999 units go in, and 8000 throw "File.writeBin".
    out.writeBinText(QString(7999, u'a'));  // the longest text a reader takes
    try {
        out.writeBinText(QString(8000, u'a'));
        FAIL() << "no throw";
    } catch (const fe::Failure& e) {
        EXPECT_EQ(e.Text(), QStringLiteral("File.writeBin"));
    }
    // The failed save leaves the old file whole, also when the writer is closed afterwards.
    EXPECT_FALSE(out.close());
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    // The listing shows that the failed writer left no file of its own in the folder.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{"project.bin"});
}

TEST(FileBinary, WriterWithoutCloseKeepsTheOldFile)
{
    TempFolder temp;
    const QString path = temp.file("settings.bin");
    WriteAll(path, QByteArray("old"));
    {
        fe::FileWB out(path);
        out.writeBinInt32(1);
        EXPECT_EQ(ReadAll(path), QByteArray("old"));  // nothing reaches the file before close()
    }
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{"settings.bin"});
}

TEST(FileBinary, OpenAndCloseResults)
{
    TempFolder temp;
    const QString first = temp.file("a.bin"), second = temp.file("b.bin");
    WriteAll(first, Le32(1));
    WriteAll(second, Le32(2));

    // A reader made with no path has nothing open, so close() reports false.
    fe::FileRB in;
    EXPECT_FALSE(in.close());
    EXPECT_TRUE(in.open(first));
    EXPECT_FALSE(in.open(second));  // keeps the first file
    qint32 v = 0;
    in.readBinInt32(v);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(in.close());
    EXPECT_FALSE(in.close());

    // A missing file, a folder and a path under a folder that does not exist all fail to open.
    EXPECT_FALSE(fe::FileRB(temp.file("missing.bin")).isOpen());
    EXPECT_FALSE(fe::FileRB(temp.path()).isOpen());  // a folder is not a file
    EXPECT_FALSE(fe::FileWB(temp.file("no/such/folder.bin")).isOpen());
    EXPECT_FALSE(fe::FileWB(temp.path()).isOpen());

    fe::FileWB out;
    // Encoding 2 is refused. Then first is opened and closed with nothing written, so it ends
    // empty, while the refused open on second leaves it untouched.
    EXPECT_FALSE(out.open(first, 2));  // UTF-16 encodings are not supported
    EXPECT_TRUE(out.open(first));
    EXPECT_FALSE(out.open(second));
    EXPECT_TRUE(out.close());
    EXPECT_EQ(ReadAll(first), QByteArray());
    EXPECT_EQ(ReadAll(second), Le32(2));
}

// Readers take only regular files, and refuse anything else without waiting on it: a FIFO would block the
// open until a writer came.
TEST(FileBinary, ReadersRefuseAnythingButARegularFileAtOnce)
{
    TempFolder temp;
    const TestFifo fifo(temp.file("pipe.kvr2"));
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE(QFile::link(temp.file("pipe.kvr2"), temp.file("link-to-pipe.kvr2")));
    // The link to the FIFO is refused as well, and /dev/zero stands for a character device. The
    // one-second bound shows that neither open blocked.
    for (const QString& path :
         {temp.file("pipe.kvr2"), temp.file("link-to-pipe.kvr2"), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(fe::FileRB(path).isOpen());
        EXPECT_FALSE(fe::FileR(path).isOpen());
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

// The writer's buffer grows as the file does: a file of several megabytes is written whole and in order,
// across every growth of its buffer.
TEST(FileBinary, AFileOfManyMegabytesIsWrittenWholeInOrder)
{
    TempFolder temp;
    const QString path = temp.file("large.bin");
    // 1500000 numbers of four bytes each make 6000000 bytes, and a text is written at every
    // 100000th number, 15 texts in all.
    constexpr qint32 kCount = 1500000;  // 6 MB of numbers, with texts between them
    {
        fe::FileWB out(path);
        ASSERT_TRUE(out.isOpen());
        for (qint32 i = 0; i < kCount; ++i) {
            out.writeBinInt32(i);
            if (i % 100000 == 0)
                out << QStringLiteral("区切り%1").arg(i);
        }
        ASSERT_TRUE(out.close());
    }
    fe::FileRB in(path);
    ASSERT_TRUE(in.isOpen());
    for (qint32 i = 0; i < kCount; ++i) {
        qint32 value = -1;
        in.readBinInt32(value);
        // Stops at the first value out of place, so a shifted stream gives one message instead of
        // a million.
        ASSERT_EQ(value, i);
        if (i % 100000 == 0) {
            QString text;
            in >> text;
            ASSERT_EQ(text, QStringLiteral("区切り%1").arg(i));
        }
    }
}
