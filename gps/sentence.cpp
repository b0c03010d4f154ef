#include "gps/sentence.h"

#include <optional>

#include "gps/nmea_scan.h"

namespace orvalen {

namespace {

// Talkers whose position sentences carry the fix: GPS, combined systems,
// GLONASS, Galileo, BeiDou (two spellings), QZSS, NavIC, and integrated
// navigation systems on boats.
constexpr char kNavigationTalkers[][3] = {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "GI", "IN"};

// Position sentences come from navigation talkers only; headings come from
// compasses, gyros, autopilots and receivers alike, whatever their talker.
enum class Talkers { Navigation, Any };

bool TalkerMatches(Talkers rule, char first, char second) {
    return rule == Talkers::Any || IsNavigationTalker(first, second);
}

template <class Reading, std::optional<Reading> (*Decode)(const char*)>
SentenceReading As(const char* text) {
    if (std::optional<Reading> reading = Decode(text)) {
        return *reading;
    }
    return std::monostate{};
}

struct SentenceType {
    Talkers talkers;
    char type[4];
    // Called for a line whose talker and type match; it checks the rest.
    SentenceReading (*decode)(const char* text);
};

constexpr SentenceType kSentenceTypes[] = {
    {Talkers::Navigation, "RMC", As<GpsFix, DecodeRmc>},
    {Talkers::Navigation, "GGA", As<GgaHeight, DecodeGga>},
    {Talkers::Any, "HDT", As<HeadingReading, DecodeHdt>},
    {Talkers::Any, "THS", As<HeadingReading, DecodeThs>},
    {Talkers::Any, "HDG", As<HeadingReading, DecodeHdg>},
    {Talkers::Any, "HDM", As<HeadingReading, DecodeHdm>},
};

}  // namespace

SentenceReading DecodeSentence(const char* text) {
    // "$" and a talker of two bytes; the bytes are compared in order, so a
    // shorter text stops at its zero byte.
    if (text[0] != '$' || text[1] == '\0' || text[2] == '\0') {
        return std::monostate{};
    }
    for (const SentenceType& row : kSentenceTypes) {
        if (text[3] == row.type[0] && text[4] == row.type[1] && text[5] == row.type[2] &&
            TalkerMatches(row.talkers, text[1], text[2])) {
            return row.decode(text);
        }
    }
    return std::monostate{};
}

std::optional<GpsFix> DecodeRmcFix(const char* text) {
    SentenceReading reading = DecodeSentence(text);
    if (GpsFix* fix = std::get_if<GpsFix>(&reading)) {
        return *fix;
    }
    return std::nullopt;
}

std::optional<HeadingReading> DecodeHeadingSentence(const char* text) {
    SentenceReading reading = DecodeSentence(text);
    if (HeadingReading* heading = std::get_if<HeadingReading>(&reading)) {
        return *heading;
    }
    return std::nullopt;
}

bool HasCheckedSentence(const char* line) {
    return line[0] == '$' && nmea::CheckSentence(line) == nmea::Checksum::Agrees;
}

bool IsNavigationTalker(char first, char second) {
    for (const char* talker : kNavigationTalkers) {
        if (first == talker[0] && second == talker[1]) {
            return true;
        }
    }
    return false;
}

}  // namespace orvalen
