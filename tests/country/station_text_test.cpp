/*
 * Checks that a typed text is sorted by its shape into locator, callsign or neither, and that
 * CallsignOf gives the call in capitals without its leading '='.
 */
#include "country/station_text.h"

#include <gtest/gtest.h>

namespace orvalen {
namespace {

TEST(StationText, LocatorCallsignOrNeither) {
    // Where both shapes fit, the locator wins: GB75RD is a Locator, and a leading '=' makes it a
    // Callsign. Shape is enough: JT18AP counts although T lies past R, the last field letter, and
    // so does JN18A, which is cut short.
    const struct {
        const char* text;
        StationTextKind kind;
    } cases[] = {
        {"JN18AP", StationTextKind::Locator},
        {"jn18", StationTextKind::Locator},
        {"JN18A", StationTextKind::Locator},
        {"JT18AP", StationTextKind::Locator},
        {"JN18A9", StationTextKind::Locator},
        {"GB75RD", StationTextKind::Locator},
        {"JN18AP12XY", StationTextKind::Locator},
        {"=GB75RD", StationTextKind::Callsign},
        {"JN1BAP", StationTextKind::Callsign},
        {"JA1ABC", StationTextKind::Callsign},
        {"EA8/W1AW", StationTextKind::Callsign},
        {"W1AW/MM", StationTextKind::Callsign},
        {"K1A", StationTextKind::Callsign},
        {"K1", StationTextKind::Neither},
        {"ABCDEF", StationTextKind::Neither},
        {"W1AW/", StationTextKind::Neither},
        {"VP2E//K1ABC", StationTextKind::Neither},
        {"W1AW-1", StationTextKind::Neither},
        {"ABCDEFGHIJKLMN1P", StationTextKind::Neither},  // 16 characters
        {"=", StationTextKind::Neither},
        {"", StationTextKind::Neither},
        {"JN", StationTextKind::Neither},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyStationText(c.text), c.kind) << c.text;
    }
    EXPECT_EQ(CallsignOf("=gb75rd"), "GB75RD");
}

}  // namespace
}  // namespace orvalen
