/*
 * Pins how Maidenhead locators are checked, decoded and encoded, using tables of inputs with
 * hand-worked results. The first tests feed typed text to CheckLocator, LocatorCharacterProblem
 * and ExplainLocator and compare the French messages byte for byte. The later ones turn locators
 * into cell centres, rounded for display or exact in sixteenths of a second, and positions back
 * into locators, with attention to cell edges, hemispheres and extreme ints. The tests share the
 * two message constants and no mutable state, so they can run in any order.
 */
#include "geodesy/locator.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "geodesy/coordinates.h"

using namespace orvalen;

namespace {

// Compared byte for byte, accents included, so the wording and the encoding here must match what
// CheckLocator returns.
constexpr const char* kLengthMessage = "Le QRA doit avoir une longueur de 6 caractères";
constexpr const char* kFormMessage = "Le QRA doit être de la forme AANNAA";

// The texts are std::string because one case contains a NUL byte, which a const char* would cut
// short to five characters.
struct CheckCase {
    std::string typed;
    std::string upperCased;
    const char* message;  // nullptr: accepted
};

// Upper-casing happens even when the text is refused: "abcdefgh" comes back as "ABCDEFGH" with the
// length message. It leaves "é" as it is. A text of the wrong length gets the length message
// whatever its characters are.
TEST(CheckLocator, UpperCasesThenChecksLengthThenForm) {
    const CheckCase cases[] = {
        {"jn18ap", "JN18AP", nullptr},
        {"JN18AP", "JN18AP", nullptr},
        {"SA00AA", "SA00AA", nullptr},
        {"ss99xx", "SS99XX", nullptr},
        {"AA00AA", "AA00AA", nullptr},
        {"JT18AP", "JT18AP", kFormMessage},  // second letter beyond S
        {"TN18AP", "TN18AP", kFormMessage},
        {"JN1BAP", "JN1BAP", kFormMessage},
        {"JN18A9", "JN18A9", kFormMessage},
        {"J-18AP", "J-18AP", kFormMessage},
        {"jn18ay", "JN18AY", kFormMessage},  // subsquare beyond X
        {"JN18A ", "JN18A ", kFormMessage},
        {"JN18A", "JN18A", kLengthMessage},
        {"", "", kLengthMessage},
        {"JN18APX", "JN18APX", kLengthMessage},
        {"abcdefgh", "ABCDEFGH", kLengthMessage},
        // Six characters, seven bytes: counted as six, refused by the form.
        {"JN18Aé", "JN18Aé", kFormMessage},
        {"éN18AP", "éN18AP", kFormMessage},
        // Five characters in six bytes: the length counts characters.
        {"JN1éA", "JN1éA", kLengthMessage},
        {std::string("JN18A\0", 6), std::string("JN18A\0", 6), kFormMessage},
        {"\xff\xfe\xfd\xfc\xfb\xfa", "\xff\xfe\xfd\xfc\xfb\xfa", kFormMessage},
    };
    for (const auto& c : cases) {
        // CheckLocator rewrites its argument in place, so it gets a copy and the const table keeps
        // the typed form for the failure output.
        std::string text = c.typed;
        const char* message = CheckLocator(text);
        EXPECT_EQ(text, c.upperCased) << c.typed;
        if (c.message == nullptr) {
            EXPECT_EQ(message, nullptr) << c.typed;
        } else {
            ASSERT_NE(message, nullptr) << c.typed;
            EXPECT_STREQ(message, c.message) << c.typed;
        }
    }
}

// The classes by position are A to S twice, two digits, A to X twice, two digits, then A to X
// twice. Length is not judged here: "JN18" gives an empty result. In "ZZ99ZZ" four letters are out
// of class but the first alone is named. A broken sequence takes one place: after "JN", the bytes
// E0 80 80 are reported as character 3.
TEST(LocatorCharacterProblem, NamesTheFirstCharacterOutsideItsClass) {
    const struct {
        std::string text;
        std::string problem;  // empty: every character in its class
    } cases[] = {
        {"ZZ99ZZ", "Caractère 1 « Z » : lettre de A à S attendue"},
        {"JT18AP", "Caractère 2 « T » : lettre de A à S attendue"},
        {"JN1BAP", "Caractère 4 « B » : chiffre de 0 à 9 attendu"},
        {"JN18Y9", "Caractère 5 « Y » : lettre de A à X attendue"},
        {"JN18A9", "Caractère 6 « 9 » : lettre de A à X attendue"},
        {"JN18AP5A", "Caractère 8 « A » : chiffre de 0 à 9 attendu"},
        {"JN18AP55AZ", "Caractère 10 « Z » : lettre de A à X attendue"},
        {"JN18AP55A5", "Caractère 10 « 5 » : lettre de A à X attendue"},
        {"SS99XX99XX", ""},
        {"JN18AP09AX", ""},
        {"JN18", ""},
        // Counted and quoted as characters, not bytes.
        {"éN18AP", "Caractère 1 « é » : lettre de A à S attendue"},
        {"J€18AP", "Caractère 2 « € » : lettre de A à S attendue"},
        {"JN1😀AP", "Caractère 4 « 😀 » : chiffre de 0 à 9 attendu"},
        // Bytes that are no character, and control characters, by a sign of their own.
        {"JN18A\xff", "Caractère 6 « \xEF\xBF\xBD » : lettre de A à X attendue"},
        {"JN\xC3(18AP", "Caractère 3 « \xEF\xBF\xBD » : chiffre de 0 à 9 attendu"},
        {"JN\xE0\x80\x80"
         "18AP",
         "Caractère 3 « \xEF\xBF\xBD » : chiffre de 0 à 9 attendu"},
        {std::string("JN18A\0", 6), "Caractère 6 « U+0000 » : lettre de A à X attendue"},
        {"JN18\tP", "Caractère 5 « U+0009 » : lettre de A à X attendue"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocatorCharacterProblem(c.text), c.problem) << c.text;
    }
}

// The detail quotes "Z" although "z" was typed, so the character is looked up after the text has
// been upper-cased. A wrong length gives its message with no second line, and an accepted locator
// gives an empty string.
TEST(ExplainLocator, AddsTheCharacterToTheFormMessageOnly) {
    std::string form = "zz99zz";
    EXPECT_EQ(ExplainLocator(form),
              std::string(kFormMessage) + "\nCaractère 1 « Z » : lettre de A à S attendue");
    EXPECT_EQ(form, "ZZ99ZZ");
    std::string length = "JN18A";
    EXPECT_EQ(ExplainLocator(length), kLengthMessage);
    std::string valid = "jn18ap";
    EXPECT_EQ(ExplainLocator(valid), "");
}

// Decimals are held as whole counts of 0.00001, and both they and the degree parts carry no sign;
// the hemisphere letter gives the direction.
struct DecodeCase {
    const char* locator;
    const char* lonHemi;
    long lonHundredThousandths;  // decimal = count * 0.00001
    Coordinate lon;
    const char* latHemi;
    long latHundredThousandths;
    Coordinate lat;
};

// An index other than 0 or 1 becomes "?", which matches no expected letter and so fails the test.
const char* HemiText(int hemi, const char* positive, const char* negative) {
    return hemi == 1 ? negative : hemi == 0 ? positive : "?";
}

TEST(DecodeLocatorPosition, GivesTheCentreOfTheSubsquare) {
    const DecodeCase cases[] = {
        {"JN18AP", "E", 204167, {2, 2, 30}, "N", 4864597, {48, 38, 45}},
        {"JN08WV", "E", 187500, {1, 52, 30}, "N", 4889597, {48, 53, 45}},
        {"JJ00AA", "E", 4167, {0, 2, 30}, "N", 2097, {0, 1, 15}},
        {"AA00AA", "O", 17995833, {179, 57, 29}, "S", 8997903, {89, 58, 44}},
        {"RR99XX", "E", 17995833, {179, 57, 29}, "N", 8997931, {89, 58, 45}},
        {"SA00AA", "E", 18004167, {180, 2, 30}, "S", 8997903, {89, 58, 44}},
        // Just west of the Greenwich meridian and just south of the equator.
        {"II99XX", "O", 4167, {0, 2, 30}, "S", 2069, {0, 1, 14}},
    };
    for (const auto& c : cases) {
        const ShownPosition p = DecodeLocatorPosition(c.locator);
        EXPECT_STREQ(HemiText(p.dms.lon.hemi, "E", "O"), c.lonHemi) << c.locator;
        // Exact equality of doubles: the decoder's rounding must end in the same product, count *
        // 0.00001.
        EXPECT_EQ(p.lonDecimal, c.lonHundredThousandths * 0.00001) << c.locator;
        EXPECT_EQ(p.dms.lon.deg, c.lon.deg) << c.locator;
        EXPECT_EQ(p.dms.lon.min, c.lon.min) << c.locator;
        EXPECT_EQ(p.dms.lon.sec, c.lon.sec) << c.locator;
        EXPECT_STREQ(HemiText(p.dms.lat.hemi, "N", "S"), c.latHemi) << c.locator;
        EXPECT_EQ(p.latDecimal, c.latHundredThousandths * 0.00001) << c.locator;
        EXPECT_EQ(p.dms.lat.deg, c.lat.deg) << c.locator;
        EXPECT_EQ(p.dms.lat.min, c.lat.min) << c.locator;
        EXPECT_EQ(p.dms.lat.sec, c.lat.sec) << c.locator;
    }
}

struct EncodeCase {
    int latDeg, latMin, latSec, latHemi, lonDeg, lonMin, lonSec, lonHemi;
    const char* locator;
};

// Longitude wraps, so 180° E falls in the first column, A. Latitude does not: 90° N gives the
// extra field letter S, which CheckLocator accepts. 48° 35' sits on an edge, 35 / 2.5 = 14, letter
// O; one second less gives N.
TEST(EncodeLocator, MatchesTheWorkedPositions) {
    const EncodeCase cases[] = {
        {0, 0, 0, 0, 0, 0, 0, 0, "JJ00AA"},
        {0, 0, 0, -1, 0, 0, 0, -1, "JJ00AA"},
        {0, 0, 0, 0, 359, 59, 59, 1, "JJ00AA"},
        {0, 0, 0, 0, 0, 0, 1, 0, "JJ00AA"},
        {0, 0, 0, 0, 180, 0, 0, 0, "AJ00AA"},
        {0, 0, 0, 0, 179, 30, 0, 0, "RJ90SA"},
        {90, 0, 0, 0, 0, 0, 0, 0, "JS00AA"},
        {89, 59, 59, 1, 179, 59, 59, 1, "AA00AA"},
        {48, 38, 45, 0, 2, 2, 30, 0, "JN18AP"},
        {48, 38, 45, 1, 2, 2, 30, 0, "JE11AI"},
        {48, 38, 45, 0, 2, 2, 30, 1, "IN88XP"},
        {48, 38, 45, 1, 2, 2, 30, 1, "IE81XI"},
        {48, 35, 0, 0, 2, 2, 30, 0, "JN18AO"},
        {48, 34, 59, 0, 2, 2, 30, 0, "JN18AN"},
        // Any index other than 1 is north or east.
        {48, 38, 45, 7, 2, 2, 30, INT_MIN, "JN18AP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeLocator({{c.latDeg, c.latMin, c.latSec, c.latHemi},
                                 {c.lonDeg, c.lonMin, c.lonSec, c.lonHemi}}),
                  c.locator)
            << c.locator;
    }
}

// A position on an edge belongs to the cell north or east of it; sums of
// doubles such as 64° 5' fall just short of the edge and miss it.
TEST(EncodeLocator, PositionsOnEdgesFallInTheCellNorthOrEastOfThem) {
    // In the south the cell north of an edge is the one nearer the equator: 10° 2' 30" S is 79°
    // 57' 30" from the south pole, giving H, 9 and 57.5 / 2.5 = 23, X.
    const EncodeCase cases[] = {
        // Subsquare edges.
        {64, 5, 0, 0, 0, 0, 0, 0, "JP04AC"},
        {48, 0, 0, 0, 2, 5, 0, 0, "JN18BA"},
        {48, 0, 0, 0, 0, 5, 0, 1, "IN98XA"},
        {10, 2, 30, 1, 20, 0, 0, 0, "KH09AX"},
        {33, 57, 30, 1, 70, 40, 0, 1, "FF46QB"},
        {0, 2, 30, 0, 179, 55, 0, 0, "RJ90XB"},
        // Square and field edges.
        {47, 0, 0, 1, 20, 0, 0, 1, "IE03AA"},
        {40, 0, 0, 1, 40, 0, 0, 1, "HF00AA"},
        {49, 0, 0, 0, 4, 0, 0, 0, "JN29AA"},
        {80, 0, 0, 0, 160, 0, 0, 1, "BR00AA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeLocator({{c.latDeg, c.latMin, c.latSec, c.latHemi},
                                 {c.lonDeg, c.lonMin, c.lonSec, c.lonHemi}}),
                  c.locator)
            << c.locator;
    }
}

// Centres in sixteenths of a second, north and east positive.
TEST(FineLocator, DecodesTheCentreOfTheSmallestCell) {
    // Sixteenths keep these centres whole. A ten-character cell is 0.625" high and 1.25" wide, so
    // its centre lies 5 and 10 units from its south-west corner, as JJ00AA00AA shows. That allows
    // comparison without a tolerance.
    constexpr long kS = kSixteenthsPerSecond;
    const struct {
        const char* locator;
        long lat, lon;
    } cases[] = {
        // 48° 38' 52.5" N, 2° 2' 45" E: JN18AP cut ten times each way.
        {"JN18AP55", (48 * 3600 + 38 * 60) * kS + 52 * kS + 8, (2 * 3600 + 2 * 60 + 45) * kS},
        // 48° 38' 45.3125" N, 2° 2' 30.625" E.
        {"JN18AP55AA", (48 * 3600 + 38 * 60 + 45) * kS + 5, (2 * 3600 + 2 * 60 + 30) * kS + 10},
        {"AA00AA00", -(90 * 3600 - 7) * kS + 8, -(180 * 3600 - 15) * kS},
        {"RR99XX99XX", (90 * 3600) * kS - 5, (180 * 3600) * kS - 10},
        {"JJ00AA00AA", 5, 10},
    };
    for (const auto& c : cases) {
        const FineCentre centre = DecodeFineLocator(c.locator);
        EXPECT_EQ(centre.lat, c.lat) << c.locator;
        EXPECT_EQ(centre.lon, c.lon) << c.locator;
    }
}

// Only the length is checked, since such positions have no meaningful locator. Degrees multiplied
// up to seconds would overflow an int at these values.
TEST(EncodeLocator, AnyIntsGiveSixCharacters) {
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1000, -1, 0, 1, 1000, INT_MAX - 1, INT_MAX};
    for (const int a : extremes) {
        for (const int b : extremes) {
            for (const int hemi : {0, 1}) {
                EXPECT_EQ(EncodeLocator({{a, b, a, hemi}, {b, a, b, hemi}}).size(), 6u);
                // The same extreme in degrees, minutes and seconds makes the parts add up to the
                // largest magnitude, with the two axes in opposite hemispheres.
                EXPECT_EQ(EncodeLocator({{a, a, a, hemi}, {a, a, a, 1 - hemi}}).size(), 6u);
            }
        }
    }
}

}  // namespace
