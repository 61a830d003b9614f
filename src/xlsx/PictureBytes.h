#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace xlsx {

// A picture's bytes as a workbook holds them, with what placing it needs worked out beforehand: its
// format by its first bytes and a key for finding the same picture again. Made on any thread (the
// picture workers make them beside the pictures they encode), so that the thread writing the workbook
// neither reads a picture back nor looks through its bytes.
struct PictureBytes
{
    std::shared_ptr<const std::string> bytes;  // null: the picture could not be read
    std::string extension;                     // "jpeg", "png", "gif", "bmp", "tiff"; empty: none of those
    std::size_t key = 0;                       // the same for the same bytes
    std::string name;                          // where the picture came from, for messages
};

// The bytes of an encoded picture.
PictureBytes PictureOfBytes(std::string bytes, std::string name);
// The picture in a file: only a regular file, opened without waiting (a FIFO or a device under a
// picture's name is a picture that cannot be read, never a wait), of 1 byte to 256 MB.
PictureBytes ReadPictureFile(const std::string& path);

}  // namespace xlsx
