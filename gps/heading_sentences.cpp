/*
 * Decodes one line into a heading reading, and turns a reading into a true heading. The decoder
 * walks a single pointer through the fields in sentence order, so each scan has to leave it at the
 * end of its field for the next comma to be found. TrueHeading then adds the corrections to a
 * magnetic reading and brings the sum back within one turn. No state is kept between calls.
 */
#include "gps/heading_sentences.h"

#include <cmath>
#include <cstring>

#include "gps/nmea_scan.h"

namespace orvalen {

namespace {

using namespace nmea;

constexpr double kFullCircle = 360.0;
// Deviations and variations are angles of at most half a turn either way.
constexpr double kMaxCorrection = 180.0;
// "$ttXXX," : the fields start at the eighth byte.
constexpr std::size_t kFieldsOffset = 7;

enum class Kind { None, Hdt, Ths, Hdg, Hdm };

Kind KindOf(const char* text) {
    // Two non-zero bytes after "$" guarantee that text + 3 is still inside the string, at worst on
    // its terminating zero, where strncmp stops.
    if (text[0] != '$' || text[1] == '\0' || text[2] == '\0') {
        return Kind::None;
    }
    const char* type = text + 3;
    if (std::strncmp(type, "HDT,", 4) == 0) {
        return Kind::Hdt;
    }
    if (std::strncmp(type, "THS,", 4) == 0) {
        return Kind::Ths;
    }
    if (std::strncmp(type, "HDG,", 4) == 0) {
        return Kind::Hdg;
    }
    if (std::strncmp(type, "HDM,", 4) == 0) {
        return Kind::Hdm;
    }
    return Kind::None;
}

// A one-letter field: the letter, '\0' when empty, '?' when longer; `p`
// moves to its end.
char LetterField(const char*& p) {
    if (IsFieldEnd(*p)) {
        return '\0';
    }
    // Reading p[1] is allowed because *p is not a field end and so not the terminating zero.
    const char letter = IsFieldEnd(p[1]) ? *p : '?';
    SkipField(p);
    return letter;
}

enum class Correction { Empty, Given, Bad };

// An angle field and its direction field: E adds, W subtracts.
Correction ScanCorrection(const char*& p, double& value) {
    const bool empty = IsFieldEnd(*p);
    double magnitude = 0.0;
    const bool number = ScanNumberField(p, magnitude);
    // Without a comma the direction field is missing altogether, which is accepted only when the
    // angle was empty too.
    if (!ScanComma(p)) {
        return empty ? Correction::Empty : Correction::Bad;
    }
    const char direction = LetterField(p);
    if (empty) {
        return direction == '\0' ? Correction::Empty : Correction::Bad;
    }
    // A negative angle is refused, since the sign comes from the direction alone: 3.5 with W
    // becomes -3.5.
    if (!number || !(magnitude >= 0.0 && magnitude <= kMaxCorrection) ||
        (direction != 'E' && direction != 'W')) {
        return Correction::Bad;
    }
    value = direction == 'E' ? magnitude : -magnitude;
    return Correction::Given;
}

}  // namespace

std::optional<HeadingReading> DecodeHeadingSentence(const char* text) {
    const Kind kind = KindOf(text);
    // The type is tested first because the checksum starts one byte in and needs a text that is
    // not empty.
    if (kind == Kind::None || !ChecksumAgrees(text)) {
        return std::nullopt;
    }
    const char* p = text + kFieldsOffset;
    HeadingReading r{0.0, kind == Kind::Hdg || kind == Kind::Hdm, 0.0, false, 0.0};
    if (!ScanNumberField(p, r.heading) || !(r.heading >= 0.0 && r.heading < kFullCircle)) {
        return std::nullopt;
    }
    if (kind == Kind::Ths) {
        const char mode = ScanComma(p) ? LetterField(p) : '\0';
        if (mode != 'A' && mode != 'E') {
            return std::nullopt;
        }
    }
    // Deviation must be scanned before variation, as both move `p`. "98.5,2.0,E,3.5,W" gives
    // deviation 2.0 and variation -3.5; a sentence that stops after the heading passes with
    // deviation 0 and no variation.
    if (kind == Kind::Hdg) {
        const Correction deviation =
            ScanComma(p) ? ScanCorrection(p, r.deviation) : Correction::Empty;
        const Correction variation =
            ScanComma(p) ? ScanCorrection(p, r.variation) : Correction::Empty;
        if (deviation == Correction::Bad || variation == Correction::Bad) {
            return std::nullopt;
        }
        r.hasVariation = variation == Correction::Given;
    }
    return r;
}

std::optional<double> TrueHeading(const HeadingReading& reading,
                                  std::optional<double> otherVariation) {
    if (!reading.magnetic) {
        return reading.heading;
    }
    // The sentence's own variation wins over the caller's, even when it is 0.
    const std::optional<double> variation =
        reading.hasVariation ? std::optional<double>(reading.variation) : otherVariation;
    if (!variation) {
        return std::nullopt;
    }
    // fmod keeps the sign of the sum, so a negative one needs a turn added: 5 - 8.5 gives -3.5,
    // then 356.5. Above a turn, 350 + 14 gives 4.
    double heading = std::fmod(reading.heading + reading.deviation + *variation, kFullCircle);
    if (heading < 0.0) {
        heading += kFullCircle;
    }
    // fmod of a value just below a whole turn may round up to it.
    return heading >= kFullCircle ? 0.0 : heading;
}

}  // namespace orvalen
