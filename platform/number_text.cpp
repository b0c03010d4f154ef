/*
 * Converts numbers to text and back without the process locale. Decimal values are formatted by
 * std::to_chars, after which WithComma puts in g_decimalSeparator; ParseDecimalComma goes the
 * other way, rebuilding its input with a full stop for std::from_chars. WriteFixedFullStop ignores
 * that separator: it scales the value to an integer, rounds it and has the WriteScaled instance
 * for that count of decimals write the digits, or falls back to std::to_chars.
 */
#include "platform/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/ascii.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

char g_decimalSeparator = ',';

// std::to_chars writes at most one full stop and no digit grouping, so replacing each '.' touches
// the decimal point alone.
std::string WithComma(const char* begin, const char* end) {
    std::string s(begin, end);
    for (char& c : s) {
        if (c == '.') {
            c = g_decimalSeparator;
        }
    }
    return s;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Powers of ten that a double holds exactly, for the decimals of the short path.
constexpr int kShortPathDecimals = 9;
// Indexed by the count of decimals. The list must grow with kShortPathDecimals: a missing entry
// would be zero, and WriteScaled divides by it.
constexpr std::array<std::uint64_t, kShortPathDecimals + 1> kPowersOfTen = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
// Below this the scaled value's unit in the last place is at most 1/4, so its
// distance to the next half is a whole number of such units.
constexpr double kShortPathLimit = 0x1p50;

char* WriteFixedByToChars(char* first, char* last, double value, int decimals) {
    const auto r = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? r.ptr : nullptr;
}

// `scaled` (the value times 10^Decimals, rounded) with its full stop. One
// function per count of decimals, so that every division is by a constant.
template <std::size_t Decimals>
char* WriteScaled(char* out, char* last, std::uint64_t scaled) {
    // With two decimals, 1005 splits into 10 and 5 and is written as "10.05".
    constexpr std::uint64_t kUnit = kPowersOfTen[Decimals];
    const auto r = std::to_chars(out, last, scaled / kUnit);
    if (r.ec != std::errc()) {
        return nullptr;
    }
    out = r.ptr;
    if constexpr (Decimals > 0) {
        // Room for the full stop and all decimals is checked once, so the writes below need no
        // checks.
        if (last - out < static_cast<std::ptrdiff_t>(Decimals + 1)) {
            return nullptr;
        }
        *out++ = '.';
        std::uint64_t digits = scaled % kUnit;
        // Filled from the last digit back, which also writes the leading zeros of the decimals.
        for (std::size_t i = Decimals; i-- > 0;) {
            out[i] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        out += Decimals;
    }
    return out;
}

// Entry i of the table is WriteScaled<i>, so a count known only at run time selects a function
// with a constant divisor.
template <std::size_t... Decimals>
constexpr auto WritersFor(std::index_sequence<Decimals...> /*unused*/) {
    return std::array<char* (*)(char*, char*, std::uint64_t), sizeof...(Decimals)>{
        &WriteScaled<Decimals>...};
}
constexpr auto kWriteScaled = WritersFor(std::make_index_sequence<kShortPathDecimals + 1>());

}  // namespace

void SetDecimalSeparator(char separator) {
    g_decimalSeparator = separator;
}

char DecimalSeparator() {
    return g_decimalSeparator;
}

char DecimalSeparatorOfLanguage() {
    //: The decimal separator of shown and typed numbers: one character, "," or ".".
    const std::string separator = ORV_TR("NumberText", ",");
    // Any translation other than "." gives the comma, so no other character can become the
    // separator.
    return separator == "." ? '.' : ',';
}

char* WriteFixedFullStop(char* first, char* last, double value, int decimals) {
    // Guards the table index, and keeps infinities and NaN away from the integer conversion, which
    // is undefined for them.
    if (decimals < 0 || decimals > kShortPathDecimals || !std::isfinite(value)) {
        return WriteFixedByToChars(first, last, value, decimals);
    }
    const double magnitude = std::fabs(value);
    const double scale = static_cast<double>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
    const double scaled = magnitude * scale;
    // A product that overflows to infinity also fails this test and takes the general path.
    if (!(scaled < kShortPathLimit)) {
        return WriteFixedByToChars(first, last, value, decimals);
    }
    // Not negative and below 2^50: truncation is the floor, and the signed
    // conversion (one instruction, no call) is exact both ways.
    const auto truncated = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(truncated);
    auto rounded = static_cast<std::uint64_t>(truncated);
    // The product's rounding error is below half a unit of `scaled`, so it
    // decides only a scaled value exactly halfway: fma gives it exactly.
    bool up = fraction > 0.5;
    // 0.125 with two decimals scales to exactly 12.5: the error is 0 and 12 is even, so it stays
    // 0.12, while 0.375 goes from 37 to 0.38. 0.15 with one decimal scales to 1.5, but the stored
    // value is slightly below 0.15, so the error is negative and the result is 0.1.
    if (fraction == 0.5) {
        const double error = std::fma(magnitude, scale, -scaled);
        up = error > 0 || (error == 0 && (rounded & 1) != 0);
    }
    // The carry needs no special care in an integer: 9.999 with two decimals goes from 999 to
    // 1000, written "10.00".
    rounded += up ? 1 : 0;
    char* out = first;
    // The sign bit is tested rather than value < 0, so negative zero keeps its sign as with
    // std::to_chars.
    if (std::signbit(value)) {
        if (out == last) {
            return nullptr;
        }
        *out++ = '-';
    }
    return kWriteScaled[static_cast<std::size_t>(decimals)](out, last, rounded);
}

std::string FormatGeneral15(double value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    return WithComma(buf, r.ptr);
}

std::string FormatFixedComma(double value, int decimals) {
    char buf[400];  // the largest double in fixed form with a few decimals fits
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // Reached when the text outgrows the buffer: 1e308 with 100 decimals needs 410 characters and
    // comes out as "1e+308" instead.
    if (r.ec != std::errc()) {
        return FormatGeneral15(value);
    }
    return WithComma(buf, r.ptr);
}

std::string FormatInt(long long value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

std::optional<int> ParseWholeNumber(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    long long v = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c)) {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
        // Checked at each digit so that v cannot overflow. One more than the largest int passes
        // here because it is the magnitude of the smallest; without a minus sign the range test
        // below refuses it.
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

std::optional<unsigned> ParseUnsignedNumber(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) {
        return std::nullopt;
    }
    unsigned long long v = 0;
    for (char c : text) {
        if (!IsAsciiDigit(c)) {
            return std::nullopt;
        }
        v = v * 10 + static_cast<unsigned>(c - '0');
        // Testing after each digit keeps v far from overflow however long the text is.
        if (v > std::numeric_limits<unsigned>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<unsigned>(v);
}

std::optional<double> ParseDecimalComma(std::string_view text) {
    text = TrimBlanks(text);
    // Check the shape ourselves: [sign] digits [, digits] [e [sign] digits].
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        // A plus sign is dropped because std::from_chars does not accept one in front of the
        // number.
        if (text[i] == '-') {
            plain.push_back('-');
        }
        ++i;
    }
    // Counts digits on both sides of the separator: "5," and ",5" pass, a lone "," does not.
    std::size_t digits = 0;
    while (i < text.size() && IsAsciiDigit(text[i])) {
        plain.push_back(text[i++]);
        ++digits;
    }
    if (i < text.size() && text[i] == g_decimalSeparator) {
        plain.push_back('.');
        ++i;
        while (i < text.size() && IsAsciiDigit(text[i])) {
            plain.push_back(text[i++]);
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            plain.push_back(text[i++]);
        }
        std::size_t expDigits = 0;
        while (i < text.size() && IsAsciiDigit(text[i])) {
            plain.push_back(text[i++]);
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    // Anything left over refuses the text, such as "1.5" while the separator is a comma.
    if (i != text.size()) {
        return std::nullopt;
    }
    double v = 0.0;
    const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // The shape is right by now, but the value may still be out of range, as with "1e999".
    if (r.ec != std::errc() || r.ptr != plain.data() + plain.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        // Bytes of the form 10xxxxxx continue a character and are not counted: "é" is C3 A9 and
        // counts once.
        if ((c & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

}  // namespace orvalen
