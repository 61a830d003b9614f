/*
 * Builds DXF text as CR LF ended lines in a byte buffer that is either owned or borrowed from
 * another buffer through StartIn. The number writers and plain Text ask Room for their longest
 * possible line, format in place, then advance m_size by what they actually wrote. Start drops a
 * borrowed region and reuses an owned buffer that is big enough. Grow always moves the text into a
 * new owned buffer.
 */
#include "cad/DxfLines.h"

#include <algorithm>
#include <bit>
#include <charconv>

#include "fe/Cp932.h"
#include "fe/Failure.h"
#include "fe/NumberText.h"

namespace fe::cad {
namespace {

// Room for "%.16f" of the largest double (309 integer digits) with sign and point.
constexpr std::size_t kNumberBuffer = 400;

// The digits right-aligned to the width in the room at out; returns the end.
char* PutPadded(char* out, std::string_view digits, int width)
{
    // Digits longer than the width are written whole; width 6 and "7" give five spaces then 7.
    if (width > 0 && digits.size() < std::size_t(width)) {
        const std::size_t pad = std::size_t(width) - digits.size();
        std::memset(out, ' ', pad);
        out += pad;
    }
    std::memcpy(out, digits.data(), digits.size());
    return out + digits.size();
}

}  // namespace

void DxfLines::Start(Encoding encoding, std::size_t expectedSize)
{
    m_encoding = encoding;
    m_size = 0;
    // A region borrowed through StartIn is dropped rather than reused, so a restart never writes
    // into another writer's buffer.
    if (!m_owned || m_data != m_owned.get()) {
        m_data = nullptr;
        m_capacity = 0;
    }
    if (m_capacity < expectedSize) {
        // Left uninitialised: pages the text never reaches are never touched.
        m_owned = std::make_unique_for_overwrite<char[]>(expectedSize);
        m_data = m_owned.get();
        m_capacity = expectedSize;
    }
}

void DxfLines::StartIn(Encoding encoding, char* region, std::size_t size)
{
    m_encoding = encoding;
    // The region stays the caller's; dropping the owned buffer makes the next Start allocate
    // afresh.
    m_owned.reset();
    m_data = region;
    m_capacity = size;
    m_size = 0;
}

DxfLines& DxfLines::operator=(DxfLines&& other) noexcept
{
    if (this != &other) {
        // The borrowed pointer moves along with ownership, so a moved piece still points at the
        // region it was written in; the source is left empty.
        m_owned = std::move(other.m_owned);
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_encoding = other.m_encoding;
    }
    return *this;
}

DxfLines& DxfLines::operator=(const DxfLines& other)
{
    if (this != &other) {
        // Start sizes the buffer to the other's text, reusing this one's owned buffer when that is
        // big enough.
        Start(other.m_encoding, other.m_size);
        if (other.m_size > 0)
            Append(other.m_data, other.m_size);
    }
    return *this;
}

void DxfLines::Grow(std::size_t size)
{
    // Doubles, but always fits the request and is never below 4096: capacity 4096 holding 4000
    // bytes and asked for 200 grows to 8192.
    const std::size_t capacity = std::max({m_capacity * 2, m_size + size, std::size_t(4096)});
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_size > 0)
        std::memcpy(bytes.get(), m_data, m_size);
    m_owned = std::move(bytes);
    m_data = m_owned.get();
    m_capacity = capacity;
}

std::string DxfLines::Take()
{
    std::string text(m_data, m_size);
    m_size = 0;
    return text;
}

void DxfLines::Int(int value, int width)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view digits(buffer, std::size_t(result.ptr - buffer));
    // Room for the wider of the digits and the width, plus CR LF; an int needs at most 11
    // characters, well inside the 16-byte buffer.
    char* line = Room(std::max(digits.size(), std::size_t(std::max(width, 0))) + 2);
    char* end = PutPadded(line, digits, width);
    end[0] = '\r';
    end[1] = '\n';
    m_size += std::size_t(end + 2 - line);
}

void DxfLines::Real(double value, int decimals, bool trim)
{
    // The number is formatted in place; kNumberBuffer covers the longest fixed text.
    char* line = Room(kNumberBuffer + std::size_t(std::max(decimals, 0)) + 2);
    // A negative decimals counts as 0 here and in the room asked for.
    char* const last = line + kNumberBuffer + std::max(decimals, 0);
    char* end = (trim ? fe::ToCharsFixedTrimmed(line, last, value, decimals)
                      : fe::ToCharsFixed(line, last, value, decimals))
                    .ptr;
    end[0] = '\r';
    end[1] = '\n';
    m_size += std::size_t(end + 2 - line);
}

void DxfLines::Hex(int value)
{
    // The digits are put from the last one back, each taken from the table by its four bits.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    auto bits = static_cast<unsigned>(value);
    // One digit per four bits, at least one: 0 gives "0", 0x1A3 (9 bits) gives three digits, and a
    // negative value read as unsigned gives eight.
    const int count = std::max(1, (int(std::bit_width(bits)) + 3) / 4);
    char* line = Room(std::size_t(count) + 2);
    for (int i = count - 1; i >= 0; --i) {
        line[i] = kDigits[bits & 0xF];
        bits >>= 4;
    }
    line[count] = '\r';
    line[count + 1] = '\n';
    m_size += std::size_t(count) + 2;
}

void DxfLines::Text(const QString& text)
{
    // Plain ASCII is the same in both encodings and needs no conversion.
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    bool plain = true;
    // Only 0x20 to 0x7F counts as plain; control characters, CR and LF among them, go through
    // Encode. An empty text is plain and writes just the line end.
    for (qsizetype i = 0; i < size && plain; ++i)
        plain = chars[i].unicode() >= 0x20 && chars[i].unicode() < 0x80;
    if (plain) {
        char* line = Room(std::size_t(size) + 2);
        for (qsizetype i = 0; i < size; ++i)
            line[i] = char(chars[i].unicode());
        line[size] = '\r';
        line[size + 1] = '\n';
        m_size += std::size_t(size) + 2;
        return;
    }
    Append(Encode(text));
    EndLine();
}

std::string DxfLines::Encode(const QString& text) const
{
    QString value = text;
    if (value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        // A CR LF pair is replaced first so it becomes one space, not two: "a\r\nb" gives "a b".
        value.replace(QLatin1String("\r\n"), QLatin1String(" "));
        value.replace(QLatin1Char('\r'), QLatin1Char(' '));
        value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    if (m_encoding == Encoding::Cp932) {
        bool ok = true;
        const QByteArray bytes = fe::ToCp932(value, &ok);
        // A character that code page 932 cannot hold fails the whole write with the same text as a
        // failed file write.
        if (!ok)
            throw fe::Failure("File.writeLine");
        return std::string(bytes.constData(), std::size_t(bytes.size()));
    }
    const QByteArray bytes = value.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

}  // namespace fe::cad
