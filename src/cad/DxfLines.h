#pragma once

#include <QString>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace fe::cad {

// The growing text of a DXF file: one value per line, CR LF line ends, numbers in the C convention
// whatever the user's locale. Texts are stored as UTF-8 or as code page 932 bytes.
class DxfLines
{
public:
    enum class Encoding
    {
        Utf8,
        Cp932
    };

    DxfLines() = default;
    DxfLines(const DxfLines& other) { *this = other; }
    DxfLines& operator=(const DxfLines& other);
    DxfLines(DxfLines&& other) noexcept { *this = std::move(other); }
    DxfLines& operator=(DxfLines&& other) noexcept;

    // Empties the text and chooses how later texts are stored.
    void Start(Encoding encoding, std::size_t expectedSize = 0);
    // Starts an empty text in the room of size bytes at region, which the caller keeps alive and
    // unchanged while the text is used; a text that outgrows the room moves to a buffer of its own.
    void StartIn(Encoding encoding, char* region, std::size_t size);
    // The room past the end of the text, which is not used until the text grows into it.
    char* End() { return m_data + m_size; }
    std::size_t Spare() const { return m_capacity - m_size; }

    // A group code right-aligned to three characters ("  0", " 10", "330"); longer codes as they are.
    void Code(int code)
    {
        if (code < 0 || code >= 1000) {
            Int(code, 3);
            return;
        }
        // Every code below 1000 fills exactly three characters; the most frequent line of all, copied
        // whole from a table.
        char* line = Room(5);
        std::memcpy(line, kCodeLines[code].data(), 4);
        line[4] = '\n';
        m_size += 5;
    }
    // A line of ASCII text as it is.
    void Line(std::string_view ascii) { PutLine(ascii); }
    // An integer right-aligned to the width; width 0 writes it as it is.
    void Int(int value, int width);
    // A real in fixed notation with the given decimals; with trim, trailing zeros are removed
    // while at least one digit stays after the point (2.5, 3.0).
    void Real(double value, int decimals = 16, bool trim = true);
    // A real with six decimals, untrimmed ("2.500000").
    void Fixed6(double value) { Real(value, 6, false); }
    // A handle or other number in uppercase hexadecimal.
    void Hex(int value);
    // A text value. Line breaks become spaces: a value never spans two lines, or the file would
    // lose its structure. Throws fe::Failure("File.writeLine") when a character has no code in
    // code page 932 and that encoding is in use.
    void Text(const QString& text);
    // The bytes Text would write, without the line end, for values written many times.
    std::string Encode(const QString& text) const;
    // A text value already encoded by Encode.
    void EncodedText(std::string_view bytes) { PutLine(bytes); }

    std::size_t Size() const { return m_size; }
    std::string_view Bytes() const { return {m_data, m_size}; }
    // Hands a copy of the text over and leaves this empty.
    std::string Take();

private:
    // Each group code below 1000 right-aligned to three characters, and the CR of its line end.
    static constexpr auto kCodeLines = [] {
        std::array<std::array<char, 4>, 1000> lines{};
        for (int code = 0; code < 1000; ++code) {
            lines[code][0] = code < 100 ? ' ' : char('0' + code / 100);
            lines[code][1] = code < 10 ? ' ' : char('0' + code / 10 % 10);
            lines[code][2] = char('0' + code % 10);
            lines[code][3] = '\r';
        }
        return lines;
    }();

    // Room for size more bytes at the end; the caller fills them and moves m_size on. A line is
    // written straight into the buffer: a value costs a few stores, not a string append.
    char* Room(std::size_t size)
    {
        if (m_capacity - m_size < size)
            Grow(size);
        return m_data + m_size;
    }
    void Grow(std::size_t size);
    void Append(const char* data, std::size_t size)
    {
        std::memcpy(Room(size), data, size);
        m_size += size;
    }
    void Append(std::string_view text) { Append(text.data(), text.size()); }
    void EndLine() { Append("\r\n", 2); }
    // The bytes and a line end. Most lines are short names and literals: up to 16 bytes they are moved
    // by two overlapping fixed-size copies, which cost a few stores instead of a call.
    void PutLine(std::string_view bytes)
    {
        const std::size_t size = bytes.size();
        char* line = Room(size + 2);
        const char* from = bytes.data();
        if (size >= 8 && size <= 16) {
            std::memcpy(line, from, 8);
            std::memcpy(line + size - 8, from + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(line, from, 4);
            std::memcpy(line + size - 4, from + size - 4, 4);
        } else {
            std::memcpy(line, from, size);
        }
        line[size] = '\r';
        line[size + 1] = '\n';
        m_size += size + 2;
    }

    std::unique_ptr<char[]> m_owned;  // the buffer of the text unless it lies in a borrowed region
    char* m_data = nullptr;           // the text: its first m_size bytes, m_capacity bytes of room
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    Encoding m_encoding = Encoding::Utf8;
};

}  // namespace fe::cad
