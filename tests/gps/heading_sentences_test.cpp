/*
 * Checks the two steps from a compass sentence to a true heading. DecodeHeadingSentence turns HDT,
 * THS, HDG and HDM texts into a HeadingReading, or into nothing when the sentence is damaged,
 * incomplete or of another kind. TrueHeading then adds deviation and variation to a magnetic
 * reading and leaves a true one alone. Small builders at the top spell out the expected readings
 * for both tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "gps/sentence.h"
#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

// Fields not named in the initializer keep their defaults, so the result carries no correction.
HeadingReading True(double h) {
    return {.heading = h, .magnetic = false};
}
// Leaves the variation at its default, which stands for a sentence that gave none; the deviation
// is 0 when its fields are empty.
HeadingReading Magnetic(double h, double deviation = 0.0) {
    return {.heading = h, .magnetic = true, .deviation = deviation};
}
// East is positive and west negative for both corrections: 2.0,E with 1.5,W is written as 2.0 and
// -1.5.
HeadingReading MagneticWithVariation(double h, double deviation, double variation) {
    return {.heading = h, .magnetic = true, .deviation = deviation, .variation = variation};
}

TEST(DecodeHeadingSentence, EachKindAndItsRules) {
    // Texts built by Sentence carry a matching checksum and may stop early, as hdg_short does
    // after the heading. The literal ones without a checksum must have every comma of their kind,
    // two for HDT and five for HDG, counted up to the end of their own line. A correction whose
    // direction letter is missing or wrong rejects the whole sentence instead of being ignored.
    const struct {
        const char* name;
        std::string text;
        std::optional<HeadingReading> expected;
    } cases[] = {
        {"hdt", Sentence("HEHDT,274.07,T"), True(274.07)},
        {"hdt_other_talker", Sentence("GNHDT,0.0,T"), True(0.0)},
        {"hdt_empty", Sentence("GPHDT,,T"), std::nullopt},
        {"hdt_360", Sentence("HEHDT,360.0,T"), std::nullopt},
        {"hdt_negative", Sentence("HEHDT,-0.5,T"), std::nullopt},
        {"hdt_not_a_number", Sentence("HEHDT,27a,T"), std::nullopt},
        {"hdt_damaged", "$HEHDT,274.07,T*00\r\n", std::nullopt},
        {"hdt_without_checksum", "$HEHDT,274.07,T\r\n", True(274.07)},
        // Without a checksum only with all of its commas; empty fields count.
        {"hdt_without_checksum_cut", "$HEHDT,274.07\r\n", std::nullopt},
        {"hdt_without_checksum_empty_last", "$HEHDT,274.07,", True(274.07)},
        {"hdg_without_checksum_whole", "$HCHDG,101.1,,,,\r\n", Magnetic(101.1)},
        {"hdg_without_checksum_cut", "$HCHDG,101.1,2.0,E\r\n", std::nullopt},
        {"hdg_without_checksum_next_line_not_counted", "$HCHDG,101.1,2.0,E\r\n$X,,,\r\n",
         std::nullopt},
        {"ths_autonomous", Sentence("GNTHS,77.52,A"), True(77.52)},
        {"ths_estimated", Sentence("GNTHS,77.52,E"), True(77.52)},
        {"ths_manual", Sentence("GNTHS,77.52,M"), std::nullopt},
        {"ths_simulator", Sentence("GNTHS,77.52,S"), std::nullopt},
        {"ths_not_valid", Sentence("GNTHS,77.52,V"), std::nullopt},
        {"ths_no_mode", Sentence("GNTHS,77.52,"), std::nullopt},
        {"hdg_deviation_and_variation", Sentence("SDHDG,101.1,2.0,E,1.5,W"),
         MagneticWithVariation(101.1, 2.0, -1.5)},
        {"hdg_west_deviation_east_variation", Sentence("SDHDG,101.1,2.0,W,1.5,E"),
         MagneticWithVariation(101.1, -2.0, 1.5)},
        {"hdg_sensor_only", Sentence("SDHDG,101.1,,,,"), Magnetic(101.1)},
        {"hdg_deviation_only", Sentence("SDHDG,101.1,3.0,E,,"), Magnetic(101.1, 3.0)},
        {"hdg_short", Sentence("SDHDG,101.1"), Magnetic(101.1)},
        {"hdg_variation_without_direction", Sentence("SDHDG,101.1,,,1.5,"), std::nullopt},
        {"hdg_deviation_other_letter", Sentence("SDHDG,101.1,2.0,N,,"), std::nullopt},
        {"hdg_empty_heading", Sentence("SDHDG,,,,1.5,W"), std::nullopt},
        {"hdm", Sentence("APHDM,12.3,M"), Magnetic(12.3)},
        {"hdm_empty", Sentence("APHDM,,M"), std::nullopt},
        {"other_sentence", Sentence("GPVTG,12.3,T,,M,0.0,N,0.0,K,A"), std::nullopt},
        {"lower_case", Sentence("hehdt,274.07,T"), std::nullopt},
        {"short", "$HE", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeHeadingSentence(c.text.c_str()), c.expected) << c.name << ": " << c.text;
    }
}

TEST(TrueHeading, MagneticPlusDeviationAndVariationModulo360) {
    // The sums are 100 + 2 - 1.5 = 100.5 with the reading's own variation, where the 10.0 passed
    // in is ignored, and 100 + 2 + 1.5 = 103.5 with the one passed in. At the edges 359 + 2.5 =
    // 361.5 becomes 1.5, and 1 - 2 - 3 = -4 becomes 356. A magnetic reading with no variation from
    // either source has no true heading.
    const struct {
        const char* name;
        HeadingReading reading;
        std::optional<double> other;
        std::optional<double> expected;
    } cases[] = {
        {"true_as_is", True(274.07), -3.0, 274.07},
        {"own_variation_wins", MagneticWithVariation(100.0, 2.0, -1.5), 10.0, 100.5},
        {"other_variation", Magnetic(100.0, 2.0), 1.5, 103.5},
        {"wraps_up", Magnetic(359.0), 2.5, 1.5},
        {"wraps_down", Magnetic(1.0, -2.0), -3.0, 356.0},
        {"no_variation", Magnetic(100.0), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = TrueHeading(c.reading, c.other);
        // Both must be present or absent together before either is read below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-9) << c.name;
        }
    }
}

}  // namespace
