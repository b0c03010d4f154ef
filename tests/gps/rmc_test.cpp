/*
 * Feeds RMC sentences to DecodeRmcFix as C strings and compares the outcome with a hand-computed
 * fix. Most rows take one known fix, kAnnecy, and pass it through small functions that blank or
 * change the field the sentence damages, so a row shows only what differs. Two kinds of absence
 * matter: an empty expected optional means the whole sentence is refused, while an empty field
 * inside a fix means the position survived without that value. A separate test repeats one set of
 * fields under several talkers. The cases share only constants, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "gps/sentence.h"
#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

// Decimal values are whole numbers of 0.00001 steps, as the decoder forms them.
constexpr double kStep = 0.00001;

// 09:45:12, 3.2 knots, course 187.6.
const GpsFix kAnnecy{
    .position = {{{45, 23, 27, 0}, {6, 12, 59, 0}}, 4539083 * kStep, 621639 * kStep},
    .course = 188,
    .speedKnots = 3.2,
    .timeOfDay = 35112.0};
// 23:59:59.50, 0.00 knots, course 359.7.
const GpsFix kSantiago{
    .position = {{{33, 57, 0, 1}, {70, 40, 27, 1}}, 3395000 * kStep, 7067417 * kStep},
    .course = 360,
    .speedKnots = 0.0,
    .timeOfDay = 86399.5};

// Expected result when the course is missing or unusable, as with 18x7, 360.5, -0.5 or inf, but
// the position still counts. The fix is taken by value, so the shared constant stays as it is and
// calls can be nested.
GpsFix WithoutCourse(GpsFix fix) {
    fix.course.reset();
    return fix;
}
// An unusable speed is expected as an empty field, not as 0.0, which is a real reading of a
// receiver standing still. The rows using it include an empty speed, -3.2, 1e999 and 3.2e.
GpsFix WithoutSpeed(GpsFix fix) {
    fix.speedKnots.reset();
    return fix;
}
// The variation is signed, east positive and west negative: 2.5,E is expected as 2.5 and 3.1,W as
// -3.1. A value with an empty or different letter is expected to leave the field unset in a
// sentence with a valid checksum, so those rows use the plain fix.
GpsFix WithVariation(GpsFix fix, double variation) {
    fix.variation = variation;
    return fix;
}
// For a time field that is filled but is no time of day, such as 096512.00 with its 65 minutes.
// The fix is kept and loses only its time, whereas an empty time field makes the decoder refuse
// the sentence.
GpsFix WithoutTime(GpsFix fix) {
    fix.timeOfDay.reset();
    return fix;
}
// Matches the rows that keep the position of kAnnecy but say 120000 and have no course: 12 * 3600
// = 43200 seconds. Speed stays present as zero here; the row with an empty speed field as well
// wraps this in WithoutSpeed.
GpsFix Still(GpsFix fix) {
    fix.timeOfDay = 43200.0;  // 12:00:00
    fix.speedKnots = 0.0;
    return WithoutCourse(fix);
}

// The name becomes part of the test's name through the lambda that ends the table, so it must be
// unique within the table and hold only letters, digits and underscores. The text may lack a line
// end, a checksum or any content at all, because several rows test exactly that.
struct DecodeCase {
    const char* name;
    std::string text;
    std::optional<GpsFix> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// DecodeCase. Without it a parameter would be printed as raw bytes in test listings and failure
// messages.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class DecodeRmcFixTest : public testing::TestWithParam<DecodeCase> {};

// Runs once for each row of the table below, as a test of its own, so one failing sentence does
// not hide the others.
TEST_P(DecodeRmcFixTest, Decodes) {
    const DecodeCase& c = GetParam();
    const std::optional<GpsFix> fix = DecodeRmcFix(c.text.c_str());
    // This has to be an ASSERT and come before the comparison: it leaves the test when only one
    // side holds a fix. After it, a fix in hand guarantees that the expected one may be
    // dereferenced too.
    ASSERT_EQ(fix.has_value(), c.expected.has_value()) << c.text;
    if (fix) {
        // EXPECT_EQ adds no tolerance for doubles. That is why the expected decimals are written
        // as a whole number times kStep: the product may differ in its last bit from a literal
        // such as 45.39083.
        EXPECT_EQ(*fix, *c.expected) << c.text;
    }
}

// Starts with a comma so that any talker and type can be put in front. The expected latitude
// follows from it in two roundings: 23.4567 minutes are 23 minutes 27.402 seconds, kept as 27, and
// 45 + 23/60 + 27/3600 = 45.390833 gives 4539083 steps. Working straight from the minutes would
// give about 45.390945, a different number of steps.
const std::string kAnnecyFields = ",094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A";

INSTANTIATE_TEST_SUITE_P(
    Sentences, DecodeRmcFixTest,
    testing::Values(
        DecodeCase{"worked_north_east",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n",
                   kAnnecy},
        DecodeCase{"worked_south_west_next_minute_heading_360",
                   "$GPRMC,235959.50,A,3356.9921,S,07040.4567,W,0.00,359.7,311299,,*02\r\n",
                   kSantiago},
        DecodeCase{"void_without_position", "$GPRMC,120000,V,,,,,,,010600,,,N*57\r\n",
                   std::nullopt},
        // Only status A is a fix: a void or damaged status never moves anything.
        DecodeCase{"void_with_position",
                   "$GPRMC,120000,V,4523.4567,N,00612.9876,E,0.0,0.0,010600,,,N*69\r\n",
                   std::nullopt},
        DecodeCase{"other_status",
                   Sentence("GPRMC,094512.00,X,4523.4567,N,00612.9876,E,3.2,187.6,,,"),
                   std::nullopt},
        DecodeCase{"lower_case_status",
                   Sentence("GPRMC,094512.00,a,4523.4567,N,00612.9876,E,3.2,187.6,,,"),
                   std::nullopt},
        DecodeCase{"empty_status",
                   Sentence("GPRMC,094512.00,,4523.4567,N,00612.9876,E,3.2,187.6,,,"),
                   std::nullopt},
        // Speed and course may be missing: the position still counts.
        DecodeCase{"empty_course_keeps_the_position",
                   "$GPRMC,120000,A,4523.4567,N,00612.9876,E,0.0,,010600,,,A*5F\r\n",
                   Still(kAnnecy)},
        DecodeCase{"garbage_course",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,18x7,,,"),
                   WithoutCourse(kAnnecy)},
        DecodeCase{"course_with_trailing_blank",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6 ,,,"),
                   WithoutCourse(kAnnecy)},
        DecodeCase{"course_last_field_before_checksum",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6"), kAnnecy},
        DecodeCase{"sentence_ends_after_position",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,"),
                   WithoutSpeed(WithoutCourse(kAnnecy))},
        DecodeCase{"empty_speed", Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,,187.6,,,"),
                   WithoutSpeed(kAnnecy)},
        DecodeCase{"negative_speed",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,-3.2,187.6,,,"),
                   WithoutSpeed(kAnnecy)},
        // The magnetic variation behind the date.
        DecodeCase{"variation_east",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,2.5,E,A"),
                   WithVariation(kAnnecy, 2.5)},
        DecodeCase{"variation_west_without_mode",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,3.1,W"),
                   WithVariation(kAnnecy, -3.1)},
        DecodeCase{"variation_without_direction",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,3.1,,A"),
                   kAnnecy},
        DecodeCase{"variation_with_other_letter",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,3.1,N,A"),
                   kAnnecy},
        DecodeCase{"time_that_is_no_time_of_day",
                   Sentence("GPRMC,096512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,,,"),
                   WithoutTime(kAnnecy)},
        // gpsd takes 23:59:60 as the leap second too.
        DecodeCase{"leap_second",
                   Sentence("GPRMC,235960,A,4523.4567,N,00612.9876,E,3.2,187.6,311216,,,A"),
                   [] {
                       GpsFix f = kAnnecy;
                       // 23 * 3600 + 59 * 60 + 60 = 86400, one second beyond 23:59:59. The value
                       // is expected as it stands, not wrapped to 0, so code using timeOfDay must
                       // allow for 86400.
                       f.timeOfDay = 86400.0;
                       return f;
                   }()},
        DecodeCase{"empty_latitude_hemisphere",
                   Sentence("GPRMC,120000,A,4523.4567,,00612.9876,E,3.2,187.6,150600,,,A"),
                   std::nullopt},
        DecodeCase{"empty_time", Sentence("GPRMC,,A,4523.4567,N,00612.9876,E,3.2,187.6,,,"),
                   std::nullopt},
        DecodeCase{"seventh_byte_not_examined",
                   Sentence("GPRMCX094512.00,A,4523.4567,N,"
                            "00612.9876,E,3.2,187.6,150600,,,A"),
                   kAnnecy},
        DecodeCase{"lower_case_hemispheres_count_as_south_west",
                   Sentence("GPRMC,094512.00,A,4523.4567,n,00612.9876,e,3.2,187.6,150600,,,A"),
                   [] {
                       GpsFix f = kAnnecy;
                       // Only the hemisphere flags change. The decimal degrees carry no sign, as
                       // in kSantiago, so south and west are told by hemi = 1 alone. This leniency
                       // needs a checksum: the same kind of letter without one is refused.
                       f.position.dms.lat.hemi = 1;
                       f.position.dms.lon.hemi = 1;
                       return f;
                   }()},
        // Formatted-input number rules: white space, sign, exponent.
        DecodeCase{"blank_sign_and_exponent",
                   Sentence("GPRMC,094512.00,A, +4.5234567e3,N,\t612.9876E0,E, 3.2,1876e-1,,,"),
                   kAnnecy},
        DecodeCase{"exponent_without_digits_ends_the_number",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2e,187.6,,,"),
                   WithoutSpeed(kAnnecy)},
        DecodeCase{"no_checksum_accepted",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A\r\n", kAnnecy},
        // Without a checksum only a whole sentence counts: fields 1 to 11, each in
        // its own form (empty counts as present).
        DecodeCase{"no_checksum_through_empty_variation_direction",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,\r\n", kAnnecy},
        DecodeCase{"no_checksum_ends_with_variation_direction",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,3.1,W",
                   WithVariation(kAnnecy, -3.1)},
        DecodeCase{"no_checksum_empty_speed_and_course",
                   "$GPRMC,120000,A,4523.4567,N,00612.9876,E,,,,,\r\n",
                   WithoutSpeed(Still(kAnnecy))},
        DecodeCase{"no_checksum_cut_in_speed", "$GNRMC,001053.00,A,4404.14083,N,12118.85886,W,0.",
                   std::nullopt},
        DecodeCase{"no_checksum_without_variation_direction",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,\r\n",
                   std::nullopt},
        DecodeCase{"no_checksum_cut_number_inside",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.,150600,,\r\n",
                   std::nullopt},
        DecodeCase{"no_checksum_time_short_of_a_digit",
                   "$GPRMC,09451,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,\r\n", std::nullopt},
        DecodeCase{"no_checksum_date_short_of_a_digit",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,15060,,\r\n",
                   std::nullopt},
        DecodeCase{"no_checksum_lower_case_hemisphere",
                   "$GPRMC,094512.00,A,4523.4567,n,00612.9876,E,3.2,187.6,150600,,\r\n",
                   std::nullopt},
        DecodeCase{"no_checksum_other_variation_letter",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,3.1,N\r\n",
                   std::nullopt},
        DecodeCase{"lower_case_checksum_accepted",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5b\r\n",
                   kAnnecy},
        DecodeCase{"checksum_mismatch",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5C\r\n",
                   std::nullopt},
        DecodeCase{"damaged_digit_same_checksum",
                   "$GPRMC,094512.00,A,4523.4568,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n",
                   std::nullopt},
        DecodeCase{"star_without_two_hex_digits",
                   "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5\r\n",
                   std::nullopt},
        DecodeCase{"minutes_reaching_60_carry_into_degrees",
                   Sentence("GPRMC,000000,A,4859.9960,N,00000.0000,E,0,0,,,"),
                   GpsFix{.position = {{{49, 0, 0, 0}, {0, 0, 0, 0}}, 4900000 * kStep, 0.0},
                          .course = 0,
                          .speedKnots = 0.0,
                          .timeOfDay = 0.0}},
        DecodeCase{
            "pole_and_antimeridian_accepted",
            Sentence("GPRMC,000000,A,9000.0000,S,18000.0000,W,0,360.0,,,"),
            GpsFix{.position = {{{90, 0, 0, 1}, {180, 0, 0, 1}}, 9000000 * kStep, 18000000 * kStep},
                   .course = 360,
                   .speedKnots = 0.0,
                   .timeOfDay = 0.0}},
        DecodeCase{"latitude_beyond_pole", Sentence("GPRMC,0,A,9000.5,N,00612.9876,E,0,0,,,"),
                   std::nullopt},
        DecodeCase{"longitude_beyond_antimeridian",
                   Sentence("GPRMC,0,A,4523.4567,N,18000.01,E,0,0,,,"), std::nullopt},
        DecodeCase{"minutes_field_60", Sentence("GPRMC,0,A,4560.0000,N,00612.9876,E,0,0,,,"),
                   std::nullopt},
        DecodeCase{"negative_latitude", Sentence("GPRMC,0,A,-4523.4567,N,00612.9876,E,0,0,,,"),
                   std::nullopt},
        DecodeCase{"huge_longitude", Sentence("GPRMC,0,A,4523.4567,N,1e300,E,0,0,,,"),
                   std::nullopt},
        DecodeCase{"course_beyond_360",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,360.5,,,"),
                   WithoutCourse(kAnnecy)},
        DecodeCase{"negative_course",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,-0.5,,,"),
                   WithoutCourse(kAnnecy)},
        DecodeCase{"speed_beyond_double",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,1e999,187.6,,,"),
                   WithoutSpeed(kAnnecy)},
        DecodeCase{"infinity_is_no_number",
                   Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,inf,,,"),
                   WithoutCourse(kAnnecy)},
        DecodeCase{"other_sentence", Sentence("GPGGA,094512.00,4523.4567,N,00612.9876,E,1,08,"),
                   std::nullopt},
        DecodeCase{"third_letter_of_the_type", Sentence("GPRMB" + kAnnecyFields), std::nullopt},
        DecodeCase{"non_navigation_talker",
                   Sentence("II"
                            "RMC" +
                            kAnnecyFields),
                   std::nullopt},
        DecodeCase{"lower_case_sentence", Sentence("gprmc" + kAnnecyFields), std::nullopt},
        DecodeCase{"no_dollar", Sentence("GPRMC" + kAnnecyFields).substr(1), std::nullopt},
        DecodeCase{"ends_after_six_bytes", "$GPRMC", std::nullopt},
        DecodeCase{"ends_inside_name", "$GP", std::nullopt}, DecodeCase{"empty", "", std::nullopt},
        DecodeCase{"ends_after_separator", "$GPRMC,", std::nullopt}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(DecodeRmcFixTalkers, EverySatelliteTalkerGivesTheSameFix) {
    for (const char* talker : {"GP", "GN", "GL", "GA", "GB", "BD", "GQ", "GI", "IN"}) {
        const std::string text = Sentence(std::string(talker) + "RMC" + kAnnecyFields);
        // Compares the optional directly with a fix. An empty optional is unequal to any value, so
        // a refused talker is reported as a failure without being dereferenced, and the loop goes
        // on to the next one.
        EXPECT_EQ(DecodeRmcFix(text.c_str()), kAnnecy) << text;
    }
}

}  // namespace
