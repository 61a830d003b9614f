#include "fe/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace fe {
namespace {

bool IsCSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The ASCII text after the leading white space, up to the first character that cannot be part
// of a number (anything outside ASCII ends it).
std::string NumberPrefix(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text[i].unicode()))
        ++i;
    std::string out;
    for (; i < text.size() && out.size() < 400; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80 || IsCSpace(c) || c == 0)
            break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

template <typename T>
bool ScanInteger(QStringView text, T& value, bool allowMinus)
{
    std::string s = NumberPrefix(text);
    size_t start = 0;
    if (!s.empty() && s[0] == '+')
        start = 1;
    else if (!s.empty() && s[0] == '-' && !allowMinus)
        return false;
    T result{};
    const auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), result);
    if (ec != std::errc() || ptr == s.data() + start)
        return false;
    value = result;
    return true;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Exactly eight decimal digits of the value (below 10^8), with leading zeros.
void PutEightDigits(char* out, std::uint32_t value)
{
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    std::memcpy(out, kPairs + 2 * (high / 100), 2);
    std::memcpy(out + 2, kPairs + 2 * (high % 100), 2);
    std::memcpy(out + 4, kPairs + 2 * (low / 100), 2);
    std::memcpy(out + 6, kPairs + 2 * (low % 100), 2);
}

// Exactly count decimal digits of the value (below 10^count, count at most 8), with leading zeros.
void PutDigits(char* out, std::uint32_t value, int count)
{
    char* at = out + count;
    for (; count >= 2; count -= 2) {
        at -= 2;
        std::memcpy(at, kPairs + 2 * (value % 100), 2);
        value /= 100;
    }
    if (count == 1)
        at[-1] = char('0' + value);
}

}  // namespace

bool ScanInt(QStringView text, int& value)
{
    return ScanInteger(text, value, true);
}

bool ScanUInt(QStringView text, unsigned& value)
{
    return ScanInteger(text, value, false);
}

bool ScanDouble(QStringView text, double& value)
{
    std::string s = NumberPrefix(text);
    size_t start = 0;
    if (!s.empty() && s[0] == '+')
        start = 1;
    if (start < s.size() && s[start] == '-' && start == 1)
        return false;
    double result = 0;
    const auto [ptr, ec] = std::from_chars(s.data() + start, s.data() + s.size(), result);
    if (ec != std::errc() || ptr == s.data() + start)
        return false;
    value = result;
    return true;
}

namespace {

constexpr int kMaxDecimals = 17;

constexpr auto kPowersOf10 = [] {
    std::array<std::uint64_t, kMaxDecimals + 1> powers{};
    powers[0] = 1;
    for (int i = 1; i <= kMaxDecimals; ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// A value in fixed notation as integers: the sign, the whole units and the decimals as one number
// below 10^decimals.
struct FixedParts
{
    bool negative = false;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
};

// Splits a value below 2^53 with at most kMaxDecimals decimals exactly as the standard conversion
// rounds it (exact value, half to even); false for the values the short path does not take.
bool SplitFixed(double value, int decimals, FixedParts& parts)
{
    if (decimals < 0 || decimals > kMaxDecimals || !(std::fabs(value) < 0x1p53))
        return false;
    // The value is mantissa / 2^shift exactly; below 2^53 the shift is never negative.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    parts.negative = (bits >> 63) != 0;
    const int exponent = int(bits >> 52) & 0x7FF;
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    int shift = 1074;
    if (exponent != 0) {
        mantissa |= std::uint64_t(1) << 52;
        shift = 1075 - exponent;
    }
    // Whole units and the fraction's bits; the fraction times 10^decimals, rounded half to even,
    // gives the decimals (a carry moves into the units).
    using Wide = unsigned __int128;
    const std::uint64_t scale = kPowersOf10[decimals];
    parts.whole = shift < 64 ? mantissa >> shift : 0;
    parts.fraction = 0;
    if (shift > 0 && shift < 64) {
        // Values of 2^-11 and more, the usual case: the fraction's bits and what is left below the
        // decimals each fit in 64 bits, and only the product needs 128.
        const std::uint64_t mask = (std::uint64_t(1) << shift) - 1;
        const Wide scaled = Wide(mantissa & mask) * scale;
        const auto low = std::uint64_t(scaled);
        parts.fraction = (low >> shift) | (std::uint64_t(scaled >> 64) << (64 - shift));
        const std::uint64_t rest = low & mask;
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        const bool odd = decimals > 0 ? (parts.fraction & 1) != 0 : (parts.whole & 1) != 0;
        if (rest > half || (rest == half && odd)) {
            if (++parts.fraction == scale) {
                parts.fraction = 0;
                ++parts.whole;
            }
        }
    } else if (shift > 0 && shift < 128) {
        const Wide fractionBits = shift < 64 ? mantissa & ((std::uint64_t(1) << shift) - 1) : mantissa;
        const Wide scaled = fractionBits * scale;  // below 2^shift * 10^17
        parts.fraction = std::uint64_t(scaled >> shift);
        const Wide rest = scaled & ((Wide(1) << shift) - 1);
        const Wide half = Wide(1) << (shift - 1);
        const bool odd = decimals > 0 ? (parts.fraction & 1) != 0 : (parts.whole & 1) != 0;
        if (rest > half || (rest == half && odd)) {
            if (++parts.fraction == scale) {
                parts.fraction = 0;
                ++parts.whole;
            }
        }
    }  // a shift of 128 or more leaves less than 2^-18 of a unit: it rounds to zero
    return true;
}

// Writes the parts with `places` decimals (the fraction is below 10^places) into first..last; the
// standard result contract.
std::to_chars_result PutFixed(char* first, char* last, const FixedParts& parts, int places)
{
    // Sign, up to 16 integer digits, point and decimals.
    constexpr std::ptrdiff_t kLongest = 1 + 16 + 1 + kMaxDecimals;
    char spare[kLongest];
    char* const out = last - first >= kLongest ? first : spare;
    char* end = out;
    if (parts.negative)
        *end++ = '-';
    end = std::to_chars(end, out + kLongest, parts.whole).ptr;
    if (places > 0) {
        *end++ = '.';
        // The places go straight to their final bytes. Made in a buffer and copied, they were read
        // back before the narrow stores that made them had settled, a stall costing more than the
        // digits themselves.
        constexpr std::uint64_t kEightPlaces = 100000000;
        std::uint64_t fraction = parts.fraction;
        if (places > 16) {  // the first of 17 places; the other 16 as below
            *end++ = char('0' + fraction / kPowersOf10[16]);
            fraction %= kPowersOf10[16];
            places = 16;
        }
        if (places > 8) {
            PutDigits(end, std::uint32_t(fraction / kEightPlaces), places - 8);
            PutEightDigits(end + places - 8, std::uint32_t(fraction % kEightPlaces));
        } else {
            PutDigits(end, std::uint32_t(fraction), places);
        }
        end += places;
    }
    if (out == first)
        return {end, std::errc()};
    const std::size_t size = std::size_t(end - out);
    if (std::size_t(last - first) < size)
        return {last, std::errc::value_too_large};
    std::memcpy(first, out, size);
    return {first + size, std::errc()};
}

}  // namespace

std::to_chars_result ToCharsFixed(char* first, char* last, double value, int decimals)
{
    FixedParts parts;
    if (!SplitFixed(value, decimals, parts))
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    return PutFixed(first, last, parts, decimals);
}

std::to_chars_result ToCharsFixedTrimmed(char* first, char* last, double value, int decimals)
{
    FixedParts parts;
    if (!SplitFixed(value, decimals, parts)) {
        auto result = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
        if (result.ec == std::errc() && std::find(first, result.ptr, '.') != result.ptr) {
            while (result.ptr[-1] == '0' && result.ptr[-2] != '.')
                --result.ptr;
        }
        return result;
    }
    // The zeros at the end of the decimals are dropped from the number before it is written, in steps
    // of eight, four, two and one places; one place always stays.
    int places = decimals;
    if (places > 0) {
        if (parts.fraction == 0) {
            places = 1;
        } else {
            for (const int step : {8, 4, 2, 1}) {
                const std::uint64_t unit = kPowersOf10[step];
                while (places > step && parts.fraction % unit == 0) {
                    parts.fraction /= unit;
                    places -= step;
                }
            }
        }
    }
    return PutFixed(first, last, parts, places);
}

QString DoubleToFixed6(double value)
{
    char buffer[400];
    const auto [ptr, ec] = ToCharsFixed(buffer, buffer + sizeof buffer, value, 6);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, ptr - buffer);
}

}  // namespace fe
