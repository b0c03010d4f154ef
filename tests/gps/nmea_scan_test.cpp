/*
 * Checks the low-level reading of NMEA text: numbers, whole fields, field ends and sentence
 * checksums. ScanNumber and ScanNumberGeneral run through the same table and must agree on
 * acceptance, bytes taken and exact value; ScanNumber is also held against strtod on generated
 * digits. The scans move the caller's pointer, so the tests look at the position as closely as at
 * the result.
 */
#include "gps/nmea_scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

using namespace orvalen;

namespace {

// For text that does not scan, length is 0 and value is a filler that is not compared.
struct NumberCase {
    const char* name;
    const char* text;
    bool scans;
    std::size_t length;  // bytes taken, when it scans
    double value;
};

class ScanNumberTest : public testing::TestWithParam<NumberCase> {};

// Both scans, with and without a value wanted, agree with the case, and the
// value is the very double, not merely a close one.
TEST_P(ScanNumberTest, ReadsAsFormattedInputDoes) {
    const NumberCase& c = GetParam();
    // Both functions share one signature, so a case added to the table covers both.
    for (const auto scan : {&nmea::ScanNumber, &nmea::ScanNumberGeneral}) {
        const char* p = c.text;
        double value = -1.0;
        ASSERT_EQ(scan(p, &value), c.scans);
        if (c.scans) {
            EXPECT_EQ(p - c.text, static_cast<std::ptrdiff_t>(c.length));
            // Comparing bits leaves no tolerance and also tells 0.0 from -0.0, which == does not.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
                << value;
        } else {
            // A refused scan must leave the pointer where it was, so that the caller can try
            // something else there.
            EXPECT_EQ(p, c.text);
        }
        // With a null result pointer the number is only skipped, yet exactly as many bytes must be
        // taken.
        const char* skipped = c.text;
        EXPECT_EQ(scan(skipped, nullptr), c.scans);
        EXPECT_EQ(skipped - c.text, static_cast<std::ptrdiff_t>(c.scans ? c.length : 0));
    }
}

// The cases fix where a number stops: "2e+," takes only the 2, since an exponent needs a digit,
// and "0x1A," only the 0. 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to
// the even one, ...992. The lambda at the end turns the name field into the test's name, so names
// have to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Fields, ScanNumberTest,
    testing::Values(
        NumberCase{"latitude", "4523.4567,N", true, 9, 4523.4567},
        NumberCase{"leading_zeros", "00612.9876,E", true, 10, 612.9876},
        NumberCase{"whole", "187,", true, 3, 187.0}, NumberCase{"zero", "0.0,", true, 3, 0.0},
        NumberCase{"one_tenth_rounds_once", "0.1,", true, 3, 0.1},
        NumberCase{"fifteen_digits", "123456789.012345,", true, 16, 123456789.012345},
        NumberCase{"sixteen_digits", "1234567890.123456,", true, 17, 1234567890.123456},
        NumberCase{"above_two_to_53_rounds_to_even", "9007199254740993,", true, 16,
                   9007199254740992.0},
        NumberCase{"overlong_digits", "0000000000000000000000001.5,", true, 27, 1.5},
        NumberCase{"twenty_digits", "12345678901234567890", true, 20, 12345678901234567890.0},
        NumberCase{"leading_spaces", "  12.5,", true, 6, 12.5},
        NumberCase{"line_end_is_white_space", "\r\n5,", true, 3, 5.0},
        NumberCase{"minus", "-3.25,", true, 5, -3.25}, NumberCase{"plus", "\t+7,", true, 3, 7.0},
        NumberCase{"exponent", "1e3,", true, 3, 1000.0},
        NumberCase{"signed_exponent", "1.5E-2,", true, 6, 0.015},
        NumberCase{"exponent_without_digits", "2e,", true, 1, 2.0},
        NumberCase{"exponent_sign_only", "2e+,", true, 1, 2.0},
        NumberCase{"hex_looking", "0x1A,", true, 1, 0.0},
        NumberCase{"full_stop_last", "1.,", true, 2, 1.0},
        NumberCase{"full_stop_first", ".5,", true, 2, 0.5},
        NumberCase{"minus_full_stop_first", "-.5,", true, 3, -0.5},
        NumberCase{"second_full_stop", "12.5.3,", true, 4, 12.5},
        NumberCase{"trailing_junk", "12abc,", true, 2, 12.0},
        NumberCase{"empty", ",", false, 0, 1.0}, NumberCase{"end", "", false, 0, 1.0},
        NumberCase{"full_stop_alone", ".,", false, 0, 1.0},
        NumberCase{"sign_alone", "-,", false, 0, 1.0},
        NumberCase{"sign_and_full_stop", "+.e5", false, 0, 1.0},
        NumberCase{"letter", "A,", false, 0, 1.0},
        NumberCase{"infinity_is_no_decimal", "inf", false, 0, 1.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A number that no double holds stops a scan that wants it, not one that skips it.
TEST(ScanNumber, TooLargeForADoubleIsSkippedButNotRead) {
    for (const auto scan : {&nmea::ScanNumber, &nmea::ScanNumberGeneral}) {
        // The largest double is about 1.8e308. Skipping needs no value, so it passes all 5
        // characters up to the comma.
        const char* text = "1e400,";
        const char* p = text;
        double value = 0;
        EXPECT_FALSE(scan(p, &value));
        EXPECT_EQ(p, text);
        EXPECT_TRUE(scan(p, nullptr));
        EXPECT_EQ(p, text + 5);
    }
}

// The shortcut's arithmetic against the C library's reading in the "C"
// locale, on the forms receivers send and on every digit count around the
// shortcut's limit.
TEST(ScanNumber, PlainDigitsGiveTheDoubleThatStrtodGives) {
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937_64 random(20240615);
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        // 1 to 10 digits before the point and 0 to 9 after it, so 1 to 19 in all.
        const int whole = 1 + static_cast<int>(random() % 10);
        const int fraction = static_cast<int>(random() % 10);
        text.clear();
        for (int d = 0; d < whole + fraction; ++d) {
            // With no fraction digits d never reaches whole, and the text has no point. With 4 and
            // 4 the point goes in before the fifth digit, as in 4523.4567.
            if (d == whole) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        text += ',';
        const char* p = text.c_str();
        double value = 0;
        ASSERT_TRUE(nmea::ScanNumber(p, &value)) << text;
        EXPECT_EQ(*p, ',') << text;
        // strtod stops at the comma by itself, so both read the same characters.
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

// A whole field: the value only when the number fills it, and the position
// at the field's end either way, white space before the number included.
TEST(ScanNumberField, TakesOnlyAFieldThatIsOneNumber) {
    struct Case {
        const char* text;
        bool scans;
        // Offset at which the pointer must stand afterwards, whether or not the field was a
        // number.
        std::ptrdiff_t end;
        double value;
    };
    // "5x," fails but still moves to the comma at 2, so parsing can go on with the next field. In
    // "\r\n5," the number is read across the line end and gives 5, yet the position stays at 0,
    // because the carriage return already ends the field.
    const Case cases[] = {
        {"187.6,150600", true, 5, 187.6},
        {"3.2*5B", true, 3, 3.2},
        {" 5,", true, 2, 5.0},
        {"\r\n5,", true, 0, 5.0},
        {"1e2,", true, 3, 100.0},
        {"5x,", false, 2, 0.0},
        {",", false, 0, 0.0},
        {"", false, 0, 0.0},
        {"-,", false, 1, 0.0},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        double value = 0.0;
        EXPECT_EQ(nmea::ScanNumberField(p, value), c.scans) << c.text;
        EXPECT_EQ(p - c.text, c.end) << c.text;
        if (c.scans) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Every byte value: exactly the five that end a field.
TEST(IsFieldEnd, TheFiveBytesAndNoOther) {
    // The length is given because the fifth byte is zero, at which a plain literal would end.
    const std::string ends(",*\r\n\0", 5);
    // The counter is an int, as a char could never reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        EXPECT_EQ(nmea::IsFieldEnd(c), ends.find(c) != std::string::npos) << byte;
    }
}

// One line of text and which of the three outcomes it must give: a sum that agrees, one that is
// wrong, or none.
struct ChecksumCase {
    const char* name;
    const char* line;
    nmea::Checksum expected;
};

class CheckSentenceTest : public testing::TestWithParam<ChecksumCase> {};

// The sum is the exclusive or of the bytes between $ and *. For "$GPHDT,\t274.07 ,T" that is 2A,
// tab and blank included, so *2A agrees and *2B is wrong. A star followed by fewer than two digits
// counts as wrong, not as absent. The search for the star ends with the line: one after the line
// feed leaves the sum absent. Bytes smaller than the star, such as brackets and quotes, belong to
// the sum and do not end it.
TEST_P(CheckSentenceTest, Classifies) {
    EXPECT_EQ(nmea::CheckSentence(GetParam().line), GetParam().expected);
}

// The expected sums were worked out apart from the code.
INSTANTIATE_TEST_SUITE_P(
    Lines, CheckSentenceTest,
    testing::Values(
        ChecksumCase{"agrees",
                     "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5B\r\n",
                     nmea::Checksum::Agrees},
        ChecksumCase{"lower_case_hex",
                     "$GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A*5b\r\n",
                     nmea::Checksum::Agrees},
        ChecksumCase{"bytes_below_the_star", "$GPTXT,01,01,02,ANTENNA (OK) \"x\"!#%&'()*48\r\n",
                     nmea::Checksum::Agrees},
        ChecksumCase{"tab_and_space", "$GPHDT,\t274.07 ,T*2A\r\n", nmea::Checksum::Agrees},
        ChecksumCase{"wrong", "$GPHDT,\t274.07 ,T*2B\r\n", nmea::Checksum::Wrong},
        ChecksumCase{"one_digit", "$GPHDT,\t274.07 ,T*2\r\n", nmea::Checksum::Wrong},
        ChecksumCase{"star_at_the_end", "$GPHDT,274.07,T*", nmea::Checksum::Wrong},
        ChecksumCase{"absent", "$GPHDT,274.07,T\r\n", nmea::Checksum::Absent},
        ChecksumCase{"star_on_the_next_line", "$GPHDT,274.07,T\n*2A\n", nmea::Checksum::Absent},
        ChecksumCase{"text_ends", "$GPHDT,274.07", nmea::Checksum::Absent}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
