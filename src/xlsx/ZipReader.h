#pragma once

#include <cstdint>
#include <string>

struct zip;

namespace xlsx {

// Reads named parts of a zip package. Every part is bounded before it is read, so a damaged or
// hostile file cannot make the reader allocate without limit.
class ZipReader
{
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False with an error text when the file is missing, not a zip, or has too many entries.
    bool Open(const std::string& path, std::string& error);
    bool Has(const std::string& name) const;
    // False when the part is missing, too large or cannot be inflated, or when the parts read so far
    // would together pass the bound of one package.
    bool Read(const std::string& name, std::string& data, std::string& error) const;

private:
    zip* m_zip = nullptr;
    mutable std::uint64_t m_read = 0;
};

}  // namespace xlsx
