#include "geodesy/locator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "geodesy/coordinates.h"

namespace orvalen {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerDegree = 3600;
constexpr std::int64_t kSecondsPerQuarterTurn = 90 * kSecondsPerDegree;
constexpr std::int64_t kSecondsPerHalfTurn = 180 * kSecondsPerDegree;
constexpr std::int64_t kSecondsPerTurn = 360 * kSecondsPerDegree;
// A subsquare is 5' of longitude by 2.5' of latitude.
constexpr std::int64_t kSecondsPerLonSubsquare = 300;
constexpr std::int64_t kSecondsPerLatSubsquare = 150;

constexpr const char* kLengthMessage = "Le QRA doit avoir une longueur de 6 caractères";
constexpr char kFormMessage[] = "Le QRA doit être de la forme AANNAA";

// The character 'base' + offset, wrapped to a byte as an 8-bit store would:
// out-of-range arguments give some byte, never undefined behaviour.
char Offset(char base, std::int64_t offset) {
    return static_cast<char>(static_cast<std::uint8_t>(base + (offset & 0xFF)));
}

bool InRange(char c, char first, char last) {
    return c >= first && c <= last;
}

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // Continuation bytes are 10xxxxxx.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

// The code point of `bytes` when they are one well-formed UTF-8 sequence.
std::optional<char32_t> CodePoint(std::string_view bytes) {
    constexpr unsigned kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};  // no overlong forms
    const auto lead = static_cast<unsigned char>(bytes.empty() ? 0xFF : bytes[0]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    if (length == 0 || length != bytes.size()) {
        return std::nullopt;
    }
    char32_t code = lead & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = code << 6 | (b & 0x3F);
    }
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return code;
}

// A character as a message shows it: itself, a control character by its
// number, bytes that are no character as the replacement character.
std::string Shown(std::string_view character) {
    const std::optional<char32_t> code = CodePoint(character);
    if (!code) {
        return "\xEF\xBF\xBD";  // U+FFFD
    }
    if (*code < 0x20 || (*code >= 0x7F && *code < 0xA0)) {
        constexpr char kHex[] = "0123456789ABCDEF";
        return std::string("U+00") + kHex[*code >> 4] + kHex[*code & 0xF];
    }
    return std::string(character);
}

// Decimal degrees rounded to five decimals, then split, with the hemisphere
// from the side of 'centre' the grid value falls on.
Coordinate AxisFromGrid(double grid, double centre, double& decimal) {
    const bool southOrWest = grid < centre;
    decimal = RoundToFiveDecimals(southOrWest ? centre - grid : grid - centre);
    return DecimalToDms(decimal, southOrWest ? kHemiSouthOrWest : kHemiNorthOrEast);
}

}  // namespace

std::string EncodeLocator(const StationPosition& position) {
    const Coordinate& la = position.lat;
    const Coordinate& lo = position.lon;
    // Whole seconds of arc, exactly: a position on a cell's edge belongs to
    // the cell north or east of it, which sums of doubles such as 64° 5'
    // (just below 64.08333...) miss. From int arguments every value stays
    // below 2^44.
    std::int64_t lat = std::int64_t{la.deg} * kSecondsPerDegree +
                       std::int64_t{la.min} * kSecondsPerMinute + la.sec;
    lat = la.hemi == kHemiSouthOrWest ? kSecondsPerQuarterTurn - lat : lat + kSecondsPerQuarterTurn;

    std::int64_t lon = std::int64_t{lo.deg} * kSecondsPerDegree +
                       std::int64_t{lo.min} * kSecondsPerMinute + lo.sec;
    if (lo.hemi == kHemiSouthOrWest) {
        lon = kSecondsPerHalfTurn - lon;
        if (lon < 0) {
            lon = lon + kSecondsPerTurn;
        }
    } else {
        lon = lon + kSecondsPerHalfTurn;
        if (lon >= kSecondsPerTurn) {
            lon = lon - kSecondsPerTurn;
        }
    }

    // Integer division truncates toward zero, as the conversion of the
    // degree values would.
    const std::int64_t o = lon / kSecondsPerDegree;
    const std::int64_t r = lat / kSecondsPerDegree;
    const std::int64_t lonTwelfths = lon / kSecondsPerLonSubsquare;
    const std::int64_t latTwentyFourths = lat / kSecondsPerLatSubsquare;

    const char locator[kLocatorLength] = {
        Offset('A', o / 20),
        Offset('A', r / 10),
        Offset('0', (o / 2) % 10),
        Offset('0', r % 10),
        Offset('A', 12 * (o % 2) + lonTwelfths % 12),
        Offset('A', latTwentyFourths % 24),
    };
    return std::string(locator, kLocatorLength);
}

const char* CheckLocator(std::string& text) {
    for (char& c : text) {
        if (InRange(c, 'a', 'z')) {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    if (Utf8CharacterCount(text) != kLocatorLength) {
        return kLengthMessage;
    }
    // Six characters in more than six bytes hold a non-ASCII one, which no
    // class accepts.
    if (text.size() != kLocatorLength || !InRange(text[0], 'A', 'S') ||
        !InRange(text[1], 'A', 'S') || !InRange(text[2], '0', '9') || !InRange(text[3], '0', '9') ||
        !InRange(text[4], 'A', 'X') || !InRange(text[5], 'A', 'X')) {
        return kFormMessage;
    }
    return nullptr;
}

std::string ExplainLocator(std::string& text) {
    const char* message = CheckLocator(text);
    if (message == nullptr) {
        return {};
    }
    const std::string problem = message == kFormMessage ? LocatorCharacterProblem(text) : "";
    return problem.empty() ? std::string(message) : std::string(message) + "\n" + problem;
}

std::optional<LocatorCharacterFault> FindLocatorCharacterFault(std::string_view upperCased) {
    struct CharacterClass {
        char first, last;
        const char* expected;
    };
    constexpr CharacterClass kField{'A', 'S', "lettre de A à S attendue"};
    constexpr CharacterClass kDigit{'0', '9', "chiffre de 0 à 9 attendu"};
    constexpr CharacterClass kSubsquare{'A', 'X', "lettre de A à X attendue"};
    constexpr CharacterClass kClasses[] = {kField,     kField, kDigit, kDigit,     kSubsquare,
                                           kSubsquare, kDigit, kDigit, kSubsquare, kSubsquare};
    std::size_t begin = 0;
    for (std::size_t index = 0; index < std::size(kClasses) && begin < upperCased.size(); ++index) {
        // A character runs to the next byte that is no continuation byte.
        std::size_t end = begin + 1;
        while (end < upperCased.size() &&
               (static_cast<unsigned char>(upperCased[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const std::string_view character = upperCased.substr(begin, end - begin);
        const CharacterClass& wanted = kClasses[index];
        if (character.size() != 1 || !InRange(character[0], wanted.first, wanted.last)) {
            return LocatorCharacterFault{static_cast<int>(index + 1), Shown(character),
                                         wanted.expected};
        }
        begin = end;
    }
    return std::nullopt;
}

std::string LocatorCharacterProblem(std::string_view upperCased) {
    const std::optional<LocatorCharacterFault> fault = FindLocatorCharacterFault(upperCased);
    if (!fault) {
        return {};
    }
    return "Caractère " + std::to_string(fault->position) + " « " + fault->character +
           " » : " + fault->expected;
}

ShownPosition DecodeLocatorPosition(std::string_view valid) {
    // Missing characters read as NUL: a defined (meaningless) result for a
    // text that was never checked.
    int code[kLocatorLength] = {};
    std::copy_n(valid.begin(), std::min<std::size_t>(valid.size(), kLocatorLength), code);
    const int c1 = code[0], c2 = code[1], c3 = code[2], c4 = code[3], c5 = code[4], c6 = code[5];

    // Twelfths of a degree per longitude subsquare, half of one as centre.
    const double lonGrid =
        (2 * (10 * c1 + c3) - 1396) + (c5 - 65) * 0.08333333333333333 + 0.041666666666666664;
    // The latitude centre is 75.5 seconds, half a second past the middle of
    // the subsquare: after rounding and truncation the seconds then land on
    // the middle (45) rather than one below it.
    const double latGrid =
        (10 * c2 + c4 - 698) + (c6 - 65) * 0.041666666666666664 + 0.020972222222222222;

    ShownPosition position;
    position.dms.lon = AxisFromGrid(lonGrid, 180, position.lonDecimal);
    position.dms.lat = AxisFromGrid(latGrid, 90, position.latDecimal);
    return position;
}

FineCentre DecodeFineLocator(std::string_view valid) {
    // Cell sizes in sixteenths of a second: longitude, then latitude.
    constexpr std::int64_t kSecond = kSixteenthsPerSecond;
    constexpr std::int64_t kLonCells[] = {20 * 3600 * kSecond, 2 * 3600 * kSecond, 5 * 60 * kSecond,
                                          30 * kSecond, 20};  // 1.25"
    constexpr std::int64_t kLatCells[] = {10 * 3600 * kSecond, 3600 * kSecond, 150 * kSecond,
                                          15 * kSecond, 10};  // 0.625"
    constexpr char kFirst[] = {'A', '0', 'A', '0', 'A'};
    const std::size_t pairs = std::min<std::size_t>(valid.size() / 2, std::size(kFirst));
    std::int64_t lon = 0, lat = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        lon += (valid[2 * i] - kFirst[i]) * kLonCells[i];
        lat += (valid[2 * i + 1] - kFirst[i]) * kLatCells[i];
    }
    if (pairs > 0) {
        lon += kLonCells[pairs - 1] / 2;
        lat += kLatCells[pairs - 1] / 2;
    }
    // From the 180° meridian and the South Pole to signed values.
    return FineCentre{lat - 90 * 3600 * kSecond, lon - 180 * 3600 * kSecond};
}

Coordinate WholeSeconds(std::int64_t sixteenths) {
    const std::int64_t m = sixteenths < 0 ? -sixteenths : sixteenths;
    const std::int64_t seconds = (m + kSixteenthsPerSecond / 2) / kSixteenthsPerSecond;
    return Coordinate{static_cast<int>(seconds / kSecondsPerDegree),
                      static_cast<int>(seconds / kSecondsPerMinute % kSecondsPerMinute),
                      static_cast<int>(seconds % kSecondsPerMinute),
                      sixteenths < 0 ? kHemiSouthOrWest : kHemiNorthOrEast};
}

const char* CheckAnyLocator(std::string_view given, AnyLocator& locator) {
    locator.text = std::string(given);
    for (char& c : locator.text) {
        if (InRange(c, 'a', 'z')) {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    const std::size_t length = Utf8CharacterCount(given);
    if (length != kSquareLength && length != static_cast<std::size_t>(kLocatorLength) &&
        length != kRefinedLength && length != kFinestLength) {
        return kAnyLocatorLengthMessage;
    }
    // A character beyond ASCII lies outside every class.
    if (given.size() != length || FindLocatorCharacterFault(locator.text)) {
        return kAnyLocatorFormMessage;
    }
    locator.six = length == kSquareLength ? locator.text + std::string(kSquareCentreSubsquare)
                                          : locator.text.substr(0, kLocatorLength);
    return nullptr;
}

ShownPosition DecodeAnyLocator(const AnyLocator& locator) {
    if (!locator.Fine()) {
        return DecodeLocatorPosition(locator.six);
    }
    const FineCentre centre = DecodeFineLocator(locator.text);
    constexpr double kSixteenthsPerDegree = kSixteenthsPerSecond * 3600.0;
    ShownPosition p;
    p.dms = StationPosition{WholeSeconds(centre.lat), WholeSeconds(centre.lon)};
    p.latDecimal = RoundToFiveDecimals(
        static_cast<double>(centre.lat < 0 ? -centre.lat : centre.lat) / kSixteenthsPerDegree);
    p.lonDecimal = RoundToFiveDecimals(
        static_cast<double>(centre.lon < 0 ? -centre.lon : centre.lon) / kSixteenthsPerDegree);
    return p;
}

}  // namespace orvalen
