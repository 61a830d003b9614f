// A write that cannot be done fails with 0 and leaves the earlier workbook at that path whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "TempFolder.h"
#include "xlsx/Book.h"

namespace xlsx {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void StartOneSheet(Book& book, const std::string& text)
{
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("一", "1"), 1);
    ASSERT_EQ(book.Cell("A1"), 1);
    ASSERT_EQ(book.PutValueString(text), 1);
}

TEST(WriteFailure, LeavesTheEarlierWorkbookWholeAndNoTemporaryFile)
{
    TempFolder folder;
    const QString path = folder.file("book.xlsx");
    Book book;
    StartOneSheet(book, "first");
    ASSERT_EQ(book.OutFile(path.toStdString(), -1), 1) << book.ErrorMessage();
    const QByteArray good = ReadAll(path);
    ASSERT_FALSE(good.isEmpty());

    StartOneSheet(book, "second");
    EXPECT_EQ(book.OutFile(folder.file("missing/book.xlsx").toStdString(), -1), 0);
    EXPECT_FALSE(book.ErrorMessage().empty());

    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    EXPECT_EQ(book.OutFile(path.toStdString(), -1), 0);
    EXPECT_EQ(ReadAll(path), good);

    // Once writable again the same workbook replaces the old one.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(book.OutFile(path.toStdString(), -1), 1);
    EXPECT_NE(ReadAll(path), good);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"book.xlsx"});
}

// The owner of a write (a run's キャンセル) stops it as it is written or refuses its place at the end: nothing
// is written, the earlier workbook stays byte for byte, no temporary file is left, and the stop is told
// apart from a failure. Allowed, the same workbook replaces the earlier one.
TEST(WriteFailure, AWriteItsOwnerStopsLeavesTheEarlierWorkbookWhole)
{
    const struct
    {
        const char* what;
        bool stop;        // what `stop` answers as the file is written
        bool mayReplace;  // what `mayReplace` answers at the end
        bool written;
    } cases[] = {
        {"stopped as it is written", true, true, false},
        {"refused its place at the end", false, false, false},
        {"allowed", false, true, true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const QString path = folder.file("book.xlsx");
        {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        Book book;
        StartOneSheet(book, "first");
        // Some megabytes that do not compress, so that the write is asked to stop on its way.
        std::string noise(30000, ' ');
        std::uint32_t state = 12345;
        for (int row = 2; row <= 300; ++row) {
            for (char& ch : noise) {
                state = state * 1664525u + 1013904223u;
                ch = char('!' + (state >> 24) % 90);
            }
            ASSERT_EQ(book.Cell("A" + std::to_string(row)), 1);
            ASSERT_EQ(book.PutValueString(noise), 1);
        }
        int stopAsked = 0, replaceAsked = 0;
        book.SetOutChecks(
            [&] {
                ++stopAsked;
                return c.stop;
            },
            [&] {
                ++replaceAsked;
                return c.mayReplace;
            });
        EXPECT_EQ(book.OutFile(path.toStdString(), -1), c.written ? 1 : 0) << c.what;
        EXPECT_EQ(book.OutStopped(), !c.written) << c.what;
        EXPECT_GT(stopAsked, 0) << c.what;
        EXPECT_EQ(replaceAsked, c.stop ? 0 : 1) << c.what;
        if (c.written)
            EXPECT_TRUE(ReadAll(path).startsWith("PK")) << c.what;
        else
            EXPECT_EQ(ReadAll(path), "earlier") << c.what;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"}) << c.what;
    }
}

TEST(WriteFailure, CallsOutOfOrderFailWithoutEffect)
{
    TempFolder folder;
    Book book;
    EXPECT_EQ(book.PageBegin("一", "1"), 0);
    EXPECT_EQ(book.Cell("A1"), 0);
    EXPECT_EQ(book.OutFile(folder.file("a.xlsx").toStdString(), -1), 0);
    ASSERT_EQ(book.StartCreate(2013), 1);
    // A workbook without sheets would not open anywhere: it is refused, not written.
    EXPECT_EQ(book.OutFile(folder.file("a.xlsx").toStdString(), -1), 0);
    EXPECT_EQ(book.Cell("A1"), 0);
    book.PutFileName(folder.file("no-such-template.xlsx").toStdString());
    EXPECT_EQ(book.StartFile(), 0);
    EXPECT_FALSE(book.ErrorMessage().empty());
    EXPECT_FALSE(QFile::exists(folder.file("a.xlsx")));
}

}  // namespace
}  // namespace xlsx
