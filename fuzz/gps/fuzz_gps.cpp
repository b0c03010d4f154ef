// Any bytes, cut into reads of varying sizes, through the line assembly,
// DecodeSentence and the heading rules; every accepted
// fix must lie within the coordinate ranges, and the heading must stay a
// whole azimuth. The number scan's shortcut must agree with the general scan
// at every field of the text, and the checksum with a byte-by-byte sum.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <variant>
#include <vector>

#include "gps/line_assembly.h"
#include "gps/nmea_scan.h"
#include "gps/sentence.h"
#include "station/heading_source.h"

using namespace orvalen;

namespace {

// A decimal value is a whole number of steps times 0.00001, which may land a
// hair above the limit itself (18000000 × 0.00001 > 180).
constexpr double kStepSlack = 0.000001;

void CheckFix(const GpsFix& fix) {
    const auto within = [](int value, int lo, int hi) { return value >= lo && value <= hi; };
    const auto axis = [&within](const Coordinate& c, int maxDeg, double decimal) {
        return within(c.deg, 0, maxDeg) && within(c.min, 0, 59) && within(c.sec, 0, 59) &&
               within(c.hemi, 0, 1) && decimal >= 0.0 && decimal <= maxDeg + kStepSlack;
    };
    const ShownPosition& p = fix.position;
    const bool sound =
        axis(p.dms.lat, 90, p.latDecimal) && axis(p.dms.lon, 180, p.lonDecimal) &&
        (!fix.course || within(*fix.course, 0, 360)) &&
        (!fix.speedKnots || (*fix.speedKnots >= 0.0 && std::isfinite(*fix.speedKnots))) &&
        (!fix.timeOfDay || (*fix.timeOfDay >= 0.0 && *fix.timeOfDay < 86401.0)) &&
        (!fix.variation || (*fix.variation >= -180.0 && *fix.variation <= 180.0));
    if (!sound) {
        std::abort();
    }
}

// The heading the station carries from fix to fix and the source that
// chooses it, with the settings this input chose.
int g_heading = 0;
std::optional<HeadingSource> g_source;

void Decode(const char* text) {
    const SentenceReading reading = DecodeSentence(text);
    if (const auto* fix = std::get_if<GpsFix>(&reading)) {
        CheckFix(*fix);
        const HeadingSource::Choice choice = g_source->OnFix(*fix, g_heading);
        if (choice.heading < 0 || choice.heading > 360 ||
            (choice.held && choice.heading != g_heading)) {
            std::abort();
        }
        g_heading = choice.heading;
    } else if (const auto* r = std::get_if<HeadingReading>(&reading)) {
        const bool sound = r->heading >= 0.0 && r->heading < 360.0 && r->deviation >= -180.0 &&
                           r->deviation <= 180.0 &&
                           (!r->variation || (*r->variation >= -180.0 && *r->variation <= 180.0));
        const std::optional<int> h = g_source->OnReading(*r);
        if (!sound || (h && (*h < 0 || *h > 360))) {
            std::abort();
        }
        g_heading = h.value_or(g_heading);
    }
}

// Both scans from `text`, with a value wanted and without.
void CompareScans(const char* text) {
    for (const bool wanted : {true, false}) {
        const char* fast = text;
        const char* general = text;
        double fastValue = 0.0;
        double generalValue = 0.0;
        const bool fastScans = nmea::ScanNumber(fast, wanted ? &fastValue : nullptr);
        const bool generalScans =
            nmea::ScanNumberGeneral(general, wanted ? &generalValue : nullptr);
        if (fastScans != generalScans || fast != general ||
            std::bit_cast<std::uint64_t>(fastValue) != std::bit_cast<std::uint64_t>(generalValue)) {
            std::abort();
        }
    }
    // A whole field: the shortcut's end and value against the general scan's
    // followed by a walk to the field's end.
    const char* field = text;
    double fieldValue = 0.0;
    const bool fieldScans = nmea::ScanNumberField(field, fieldValue);
    const char* walked = text;
    double walkedValue = 0.0;
    const bool walkedScans =
        nmea::ScanNumberGeneral(walked, &walkedValue) && nmea::IsFieldEnd(*walked);
    walked = text;
    nmea::SkipField(walked);
    if (fieldScans != walkedScans || field != walked ||
        (fieldScans &&
         std::bit_cast<std::uint64_t>(fieldValue) != std::bit_cast<std::uint64_t>(walkedValue))) {
        std::abort();
    }
}

nmea::Checksum ChecksumByteByByte(const char* line) {
    unsigned sum = 0;
    const char* p = line + 1;
    for (; *p != '*'; ++p) {
        if (*p == '\0' || *p == '\n') {
            return nmea::Checksum::Absent;
        }
        sum ^= static_cast<unsigned char>(*p);
    }
    const auto hex = [](char c) {
        return c >= '0' && c <= '9'   ? c - '0'
               : c >= 'A' && c <= 'F' ? c - 'A' + 10
               : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                      : -1;
    };
    const int high = hex(p[1]);
    const int low = high < 0 ? -1 : hex(p[2]);
    return low >= 0 && static_cast<unsigned>(high * 16 + low) == sum ? nmea::Checksum::Agrees
                                                                     : nmea::Checksum::Wrong;
}

// Every place a field starts: the text's start and behind each comma, and
// each line as the checksum sees it.
void CompareShortcuts(const char* text) {
    CompareScans(text);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',') {
            CompareScans(p + 1);
        }
        if ((p == text || p[-1] == '\n') && nmea::CheckSentence(p) != ChecksumByteByByte(p)) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The whole input as one text, as a line holding anything would reach the decoder.
    g_heading = 0;
    const int steer = size > 0 ? data[0] : 0;
    g_source.emplace(HeadingSettings{
        steer % 2 == 0, (steer & 4) != 0 ? std::optional<double>(-2.5) : std::nullopt, steer % 8});
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    Decode(text.data());
    CompareShortcuts(text.data());

    // The same bytes as a sequence of reads; each byte steers the size of the next read.
    LineAssembler lines;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t wanted = 1 + data[at] % 97 * 11;
        const std::size_t count = std::min({wanted, lines.ReadRoom(), size - at});
        std::memcpy(lines.ReadTarget(), data + at, count);
        lines.Commit(count, Decode);
        if (lines.Carried() >= LineAssembler::kCarryLimit) {
            std::abort();
        }
        at += count;
    }
    return 0;
}
