// Picture bytes made ready for a workbook: read from a file or taken as encoded.
#include "xlsx/PictureBytes.h"

#include <sys/stat.h>

#include <QFile>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>

#include "fe/FileOpen.h"

namespace xlsx {
namespace {

constexpr std::uintmax_t kMaxPictureBytes = 256u << 20;

// The picture format by its first bytes; empty when it is none the package can hold.
std::string PictureExtension(const std::string& bytes)
{
    const auto starts = [&](std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; };
    if (starts("\xFF\xD8\xFF"))
        return "jpeg";
    if (starts("\x89PNG\r\n\x1A\n"))
        return "png";
    if (starts("GIF87a") || starts("GIF89a"))
        return "gif";
    if (starts("BM"))
        return "bmp";
    if (starts(std::string_view("II*\0", 4)) || starts(std::string_view("MM\0*", 4)))
        return "tiff";
    return {};
}

// A key for finding the same picture again: its size and its first and last few kilobytes. Equal
// keys are confirmed by comparing the whole bytes, so the key only needs to part most pictures,
// and it costs the same for a photo of 10 MB as for one of 20 kB.
std::size_t PictureKey(const std::string& bytes)
{
    constexpr std::size_t kEdge = 4096;
    const std::string_view all(bytes);
    if (all.size() <= 2 * kEdge)
        return std::hash<std::string_view>{}(all);
    const std::size_t head = std::hash<std::string_view>{}(all.substr(0, kEdge));
    const std::size_t tail = std::hash<std::string_view>{}(all.substr(all.size() - kEdge));
    return head ^ (tail * 0x9E3779B97F4A7C15ull) ^ (all.size() * 0xC2B2AE3D27D4EB4Full);
}

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    std::FILE* in = fe::OpenForReading(QFile::decodeName(path.c_str()));
    if (!in)
        return false;
    struct stat info
    {
    };
    bool read = ::fstat(::fileno(in), &info) == 0 && info.st_size > 0 &&
                static_cast<std::uintmax_t>(info.st_size) <= kMaxPictureBytes;
    if (read) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        read = std::fread(bytes.data(), 1, bytes.size(), in) == bytes.size();
    }
    fe::CloseStream(in);
    return read;
}

}  // namespace

PictureBytes PictureOfBytes(std::string bytes, std::string name)
{
    PictureBytes picture;
    picture.extension = PictureExtension(bytes);
    picture.key = PictureKey(bytes);
    picture.bytes = std::make_shared<const std::string>(std::move(bytes));
    picture.name = std::move(name);
    return picture;
}

PictureBytes ReadPictureFile(const std::string& path)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        PictureBytes unread;
        unread.name = path;
        return unread;
    }
    return PictureOfBytes(std::move(bytes), path);
}

}  // namespace xlsx
