/*
 * Sorts a station field's text by its shape alone, without decoding a locator or consulting the
 * country file. A leading mark forces the callsign reading; otherwise the locator shape is tried
 * before the callsign one. CallsignOf checks nothing, so its result is a callsign only for text
 * already classified as one.
 */
#include "country/station_text.h"

#include <algorithm>

#include "platform/ascii.h"

namespace orvalen {
namespace {

bool IsCallsign(std::string_view call) {
    if (call.size() < kMinCallsignLength || call.size() > kMaxCallsignLength ||
        call.front() == '/' || call.back() == '/' || call.find("//") != call.npos) {
        return false;
    }
    return std::all_of(call.begin(), call.end(),
                       [](char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '/'; }) &&
           std::any_of(call.begin(), call.end(), IsAsciiDigit);
}

}  // namespace

StationTextKind ClassifyStationText(std::string_view text) {
    if (!text.empty() && text.front() == kCallsignMark) {
        return IsCallsign(text.substr(1)) ? StationTextKind::Callsign : StationTextKind::Neither;
    }
    // Comes before the callsign test because GB75RD passes both; it counts as a locator unless
    // marked.
    if (text.size() >= 4 && IsAsciiLetter(text[0]) && IsAsciiLetter(text[1]) &&
        IsAsciiDigit(text[2]) && IsAsciiDigit(text[3])) {
        return StationTextKind::Locator;
    }
    return IsCallsign(text) ? StationTextKind::Callsign : StationTextKind::Neither;
}

std::string CallsignOf(std::string_view text) {
    if (!text.empty() && text.front() == kCallsignMark) {
        text.remove_prefix(1);
    }
    std::string call(text);
    std::transform(call.begin(), call.end(), call.begin(), UpperAscii);
    return call;
}

}  // namespace orvalen
