// Pictures are stored once per distinct content, however often they are placed.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "TempFolder.h"
#include "xlsx/Book.h"
#include "xlsx/ZipReader.h"

namespace xlsx {
namespace {

std::string WriteBytes(const TempFolder& folder, const char* name, const std::string& bytes)
{
    const std::string path = folder.file(name).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Ends the page, writes the workbook and gives its pictures by part name.
std::map<std::string, std::string> WrittenMedia(Book& book, const TempFolder& folder, const char* name)
{
    std::map<std::string, std::string> media;
    const std::string out = folder.file(name).toStdString();
    EXPECT_EQ(book.PageEnd(), 1);
    EXPECT_EQ(book.OutFile(out, -1), 1) << book.ErrorMessage();
    ZipReader zip;
    std::string error;
    EXPECT_TRUE(zip.Open(out, error)) << error;
    for (int i = 1; i <= 9; ++i) {
        for (const char* extension : {"jpeg", "png"}) {
            const std::string part = "xl/media/image" + std::to_string(i) + "." + extension;
            std::string bytes;
            if (zip.Has(part) && zip.Read(part, bytes, error))
                media[part] = bytes;
        }
    }
    return media;
}

TEST(PictureStorage, SamePictureOnceAndLookAlikesApart)
{
    TempFolder folder;
    // Two pictures of one size that agree in their first and last kilobytes and differ only in
    // the middle, as two photos of one camera may: both must be kept.
    std::string first = "\xFF\xD8\xFF\xE0";
    for (int i = 0; first.size() < 40000; ++i)
        first += char('a' + i % 26);
    std::string second = first;
    second[20000] = '#';
    const std::string a = WriteBytes(folder, "a.jpg", first);
    const std::string b = WriteBytes(folder, "b.jpg", second);
    const std::string aAgain = WriteBytes(folder, "a-copy.jpg", first);

    Book book;
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("写真", "1"), 1);
    ASSERT_EQ(book.Cell("A1"), 1);
    for (const std::string& path : {a, b, a, aAgain})
        ASSERT_EQ(book.DrawingAddImage(path, 0, 0, 0, 0, 40, 30), 1);
    const std::map<std::string, std::string> stored = {{"xl/media/image1.jpeg", first},
                                                       {"xl/media/image2.jpeg", second}};
    EXPECT_EQ(WrittenMedia(book, folder, "pictures.xlsx"), stored);
}

// Pictures given as their bytes (as the picture workers hand them over) and pictures read from files are
// one store: the same content is kept once whichever way it came, and what cannot go in is refused by name.
TEST(PictureStorage, PicturesGivenAsBytesShareTheStoreWithFiles)
{
    TempFolder folder;
    std::string jpeg = "\xFF\xD8\xFF\xE0";
    for (int i = 0; jpeg.size() < 20000; ++i)
        jpeg += char('a' + i % 26);
    const std::string png = std::string("\x89PNG\r\n\x1A\n") + std::string(100, 'p');
    const std::string file = WriteBytes(folder, "a.jpg", jpeg);

    Book book;
    ASSERT_EQ(book.StartCreate(2013), 1);
    ASSERT_EQ(book.PageBegin("写真", "1"), 1);
    ASSERT_EQ(book.Cell("A1"), 1);
    ASSERT_EQ(book.DrawingAddImage(PictureOfBytes(jpeg, "made"), 0, 0, 0, 0, 40, 30), 1);
    ASSERT_EQ(book.DrawingAddImage(file, 0, 0, 0, 0, 40, 30), 1);
    ASSERT_EQ(book.DrawingAddImage(ReadPictureFile(file), 0, 0, 0, 0, 40, 30), 1);
    ASSERT_EQ(book.DrawingAddImage(PictureOfBytes(png, "drawn"), 0, 0, 0, 0, 40, 30), 1);
    const struct
    {
        PictureBytes picture;
        int error;
        std::string named;
    } refused[] = {
        {ReadPictureFile(folder.file("none.jpg").toStdString()), 51, folder.file("none.jpg").toStdString()},
        {ReadPictureFile(WriteBytes(folder, "empty.jpg", "")), 51, "empty.jpg"},
        {PictureOfBytes("plain text", "notes"), 52, "notes"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(book.DrawingAddImage(c.picture, 0, 0, 0, 0, 40, 30), 0) << c.named;
        EXPECT_EQ(book.ErrorNo(), c.error) << c.named;
        EXPECT_NE(book.ErrorMessage().find(c.named), std::string::npos) << book.ErrorMessage();
    }
    const std::map<std::string, std::string> stored = {{"xl/media/image1.jpeg", jpeg},
                                                       {"xl/media/image2.png", png}};
    EXPECT_EQ(WrittenMedia(book, folder, "bytes.xlsx"), stored);
}

}  // namespace
}  // namespace xlsx
