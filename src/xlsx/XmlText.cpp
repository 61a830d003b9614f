/*
 * Turns text into what spreadsheet XML can hold and converts numbers. CleanCellText makes any
 * input valid for a cell. AppendEscaped and Escaped escape text for element or attribute content,
 * and NeedsPreserve decides on xml:space. NumberText and ParseNumber use std::to_chars and
 * std::from_chars, which ignore the locale.
 */
#include "xlsx/XmlText.h"

#include <charconv>
#include <cmath>

namespace xlsx {
namespace {

// Counted in UTF-16 units, not bytes or code points.
constexpr std::size_t kMaxCellUnits = 32767;

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is invalid.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    std::size_t len = 0;
    char32_t min = 0;
    // The lead byte fixes the length and the smallest code point that length may carry, which
    // rejects overlong forms. For example, C0 80 decodes to 0, which is below 0x80, so it is
    // refused.
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid.
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool AllowedInXml(char32_t cp)
{
    // Callers turn "\r" into "\n" before this check; every other control character is dropped.
    if (cp < 0x20)
        return cp == '\t' || cp == '\n';
    return cp != 0xFFFE && cp != 0xFFFF;
}

}  // namespace

std::string CleanCellText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t len = DecodeUtf8(text, i, cp);
        // Only the bad byte is skipped, and decoding restarts at the next one. Stray continuation
        // bytes are then each skipped in turn.
        if (len == 0) {
            ++i;
            continue;
        }
        if (cp == '\r') {
            // "\r\n" and a lone "\r" both end a line.
            cp = '\n';
            // With len set to 1, the extra step here makes i move past both "\r" and "\n".
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            len = 1;
        }
        if (AllowedInXml(cp)) {
            // Code points from U+10000 up take a surrogate pair, so they count as two. Stopping
            // before one that passes the limit never splits a pair.
            units += cp >= 0x10000 ? 2 : 1;
            if (units > kMaxCellUnits)
                break;
            if (cp == '\n')
                out += '\n';
            else
                out.append(text.substr(i, len));
        }
        i += len;
    }
    return out;
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    // The runs between characters that need escaping are appended whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
            case '&':
                escape = "&amp;";
                break;
            case '<':
                escape = "&lt;";
                break;
            case '>':
                escape = "&gt;";
                break;
            case '"':
                // Quote, line feed and tab are escaped only in attributes, where XML normalisation
                // would turn a raw line feed or tab into a space.
                escape = attribute ? "&quot;" : nullptr;
                break;
            case '\n':
                escape = attribute ? "&#10;" : nullptr;
                break;
            case '\t':
                escape = attribute ? "&#9;" : nullptr;
                break;
            default:
                break;
        }
        if (!escape)
            continue;
        out.append(text.substr(from, i - from));
        out += escape;
        from = i + 1;
    }
    out.append(text.substr(from));
}

std::string Escaped(std::string_view text, bool attribute)
{
    std::string out;
    AppendEscaped(out, text, attribute);
    return out;
}

bool NeedsPreserve(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    // Empty text never needs preserving.
    return !text.empty() && (blank(text.front()) || blank(text.back()));
}

void AppendNumber(std::string& out, long long value)
{
    // Enough for any long long, which has at most 19 digits plus a sign.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::string NumberText(double value)
{
    // NaN and infinities have no cell form, so they are written as 0.
    if (!std::isfinite(value))
        return "0";
    // Also catches -0.0, which would otherwise be written as "-0".
    if (value == 0)
        return "0";
    char buffer[64];
    // Without a format or precision argument, to_chars gives the shortest text that reads back to
    // the same double.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ParseNumber(std::string_view text, double& value)
{
    // A leading '+' is accepted by stripping it, since from_chars rejects it. The whole text must
    // be used, so "" and "12abc" both fail.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace xlsx
