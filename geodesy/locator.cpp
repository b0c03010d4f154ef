#include "geodesy/locator.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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
constexpr const char* kFormMessage = "Le QRA doit être de la forme AANNAA";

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

bool IsLocatorRefinement(std::string_view tail) {
    if (tail.size() != 2 && tail.size() != 4) {
        return false;
    }
    if (!InRange(tail[0], '0', '9') || !InRange(tail[1], '0', '9')) {
        return false;
    }
    return tail.size() == 2 || (InRange(tail[2], 'A', 'X') && InRange(tail[3], 'A', 'X'));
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

}  // namespace orvalen
