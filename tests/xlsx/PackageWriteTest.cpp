// A written package holds every part as given, its local headers agreeing with its directory, however
// large its parts and wherever they fall; a write cut short by the file system fails with the system's
// reason and leaves the earlier file whole.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdint>
#include <memory>

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "xlsx/ZipPackage.h"

namespace xlsx {
namespace {

// Bytes that do not compress, different for every seed.
std::string Noise(std::size_t size, std::uint32_t seed)
{
    std::string bytes(size, '\0');
    for (char& ch : bytes) {
        seed = seed * 1664525u + 1013904223u;
        ch = static_cast<char>(seed >> 24);
    }
    return bytes;
}

std::string Repeated(std::size_t size, const std::string& text)
{
    std::string bytes;
    while (bytes.size() < size)
        bytes += text;
    bytes.resize(size);
    return bytes;
}

// Rows of a sheet numbered from one: text that compresses well but never repeats itself whole, so a
// stretch of it deflated with the wrong bytes before it does not read back as given.
std::string NumberedRows(std::size_t size)
{
    std::string bytes;
    for (int r = 1; bytes.size() < size; ++r)
        bytes += "<row r=\"" + std::to_string(r) + "\"><c r=\"C" + std::to_string(r) + "\"><v>" +
                 std::to_string(r * 7919 % 100003) + "</v></c></row>";
    bytes.resize(size);
    return bytes;
}

PackagePart Part(const std::string& name, std::string bytes, bool compress)
{
    return {name, std::make_shared<const std::string>(std::move(bytes)), compress};
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parts of the package at the path, read with every local header checked against the directory;
// empty when it does not open so.
std::vector<std::pair<std::string, std::string>> ReadChecked(const std::string& path)
{
    std::vector<std::pair<std::string, std::string>> parts;
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive)
        return parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_file_t* file = zip_stat_index(archive, i, 0, &st) == 0 ? zip_fopen_index(archive, i, 0) : nullptr;
        std::string bytes(file ? st.size : 0, '\0');
        // Read to its end, a part whose checksum does not match its bytes fails.
        char past = 0;
        const bool read =
            file && zip_fread(file, bytes.data(), st.size) == zip_int64_t(st.size) && zip_fread(file, &past, 1) == 0;
        if (file)
            zip_fclose(file);
        parts.emplace_back(st.name, read ? bytes : "(unreadable)");
    }
    zip_close(archive);
    return parts;
}

TEST(PackageWrite, EveryPartReadsBackAsGivenWhateverItsSizeAndPlace)
{
    const auto pictures = [](int count, std::size_t size) {
        std::vector<PackagePart> parts;
        for (int i = 0; i < count; ++i)
            parts.push_back(Part("xl/media/image" + std::to_string(i + 1) + ".jpeg", Noise(size + i, i), false));
        return parts;
    };
    const struct
    {
        const char* what;
        std::vector<PackagePart> parts;
    } cases[] = {
        {"thousands of small stored parts", pictures(3000, 700)},
        {"a stored part of several megabytes between small ones",
         [&] {
             std::vector<PackagePart> parts = pictures(5, 3000);
             parts.push_back(Part("xl/media/large.jpeg", Noise(5u << 20, 77), false));
             for (PackagePart& part : pictures(5, 900))
                 parts.push_back(Part("after/" + part.name, *part.data, false));
             return parts;
         }()},
        {"more large deflated parts than cores",
         [] {
             std::vector<PackagePart> parts;
             for (int i = 0; i < 40; ++i)
                 parts.push_back(Part("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                                      Repeated((300u << 10) + i, "<row r=\"" + std::to_string(i) + "\"/>"), true));
             return parts;
         }()},
        {"deflated parts large and small, an empty one",
         {Part("[Content_Types].xml", Repeated(2000, "<Default/>"), true),
          Part("xl/worksheets/sheet1.xml", Repeated(9u << 20, "<c r=\"B2\"><v>1</v></c>"), true),
          Part("xl/noise.bin", Noise(3u << 20, 5), true), Part("empty.xml", "", true),
          Part("docProps/core.xml", "<cp/>", true)}},
        {"deflated parts of several megabytes, each deflated in pieces side by side",
         {Part("xl/drawings/drawing1.xml", NumberedRows((5u << 20) + 77), true),
          Part("xl/worksheets/sheet1.xml", NumberedRows((3u << 20) + 1), true),
          Part("xl/sharedStrings.xml", NumberedRows(1u << 20), true)}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string path = folder.file("book.xlsx").toStdString();
        std::string error;
        ASSERT_TRUE(WritePackage(path, c.parts, error)) << c.what << ": " << error;
        const auto read = ReadChecked(path);
        ASSERT_EQ(read.size(), c.parts.size()) << c.what << ": the package does not open with its headers checked";
        for (std::size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].first, c.parts[i].name) << c.what;
            EXPECT_TRUE(read[i].second == *c.parts[i].data) << c.what << ": " << c.parts[i].name;
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"}) << c.what;
    }
}

TEST(PackageWrite, AWriteThatPassesTheFileSizeLimitFailsWithItAndKeepsTheEarlierFile)
{
    // The limit falls in the package's last bytes, or megabytes before its end.
    for (const rlim_t limit : {rlim_t(200) << 10, rlim_t(3) << 20}) {
        TempFolder folder;
        const QString path = folder.file("book.xlsx");
        {
            QFile earlier(path);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        std::vector<PackagePart> parts;
        for (int i = 0; i < 40; ++i)
            parts.push_back(Part("xl/media/image" + std::to_string(i + 1) + ".jpeg", Noise(150000, i), false));
        std::string error;
        int systemError = 0;
        bool written = false;
        {
            FileSizeLimit small(limit);
            ASSERT_TRUE(small.Set());
            written = WritePackage(path.toStdString(), parts, error, &systemError);
        }
        EXPECT_FALSE(written) << limit;
        EXPECT_EQ(systemError, EFBIG) << limit << ": " << error;
        EXPECT_FALSE(error.empty()) << limit;
        EXPECT_EQ(ReadAll(path), "earlier") << limit;
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"book.xlsx"}) << limit;
    }
}

}  // namespace
}  // namespace xlsx
