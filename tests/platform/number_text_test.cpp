/*
 * Pins down the conversions between numbers and text: output with a decimal comma, fixed notation
 * with a full stop written into a caller's buffer, and the parsers for typed numbers. The fixed
 * writer is held against hand-picked texts and then against std::to_chars on random values. The
 * parsers get accepted texts and refused ones, for which the result tests false.
 */
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace orvalen;

namespace {

struct FormatCase {
    double value;
    const char* shown;
};

// Fifteen significant digits hide the binary remainder of 0.1 + 0.2, which is 0.30000000000000004.
// The exponent form starts at 1e15 and below 0.0001.
TEST(NumberText, GeneralFormUsesDecimalCommaAndFifteenDigits) {
    const FormatCase cases[] = {
        {48.5, "48,5"},           {0.0, "0"},         {30.3, "30,3"},
        {48.64597, "48,64597"},   {0.00001, "1e-05"}, {0.0001, "0,0001"},
        {359.99972, "359,99972"}, {1e15, "1e+15"},    {123456789012345.0, "123456789012345"},
        {0.1 + 0.2, "0,3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatGeneral15(c.value), c.shown) << c.value;
    }
}

TEST(NumberText, FixedFormRoundsAndKeepsTrailingZeros) {
    EXPECT_EQ(FormatFixedComma(45.39083, 5), "45,39083");
    EXPECT_EQ(FormatFixedComma(33.95, 5), "33,95000");
    EXPECT_EQ(FormatFixedComma(30.3, 1), "30,3");
    EXPECT_EQ(FormatFixedComma(0.0, 1), "0,0");
}

// The writer returns the end of its text, so the string is made from that range and needs no
// terminator. A null result becomes a text that matches no number. The longest double has 309
// digits before the point, so 400 bytes are ample.
std::string WrittenFixed(double value, int decimals) {
    char buffer[400];
    char* end = WriteFixedFullStop(buffer, buffer + sizeof buffer, value, decimals);
    return end != nullptr ? std::string(buffer, end) : std::string("(too long)");
}

std::string ToCharsFixed(double value, int decimals) {
    char buffer[400];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, r.ptr);
}

// Rounding goes by the stored binary value. 0.25 is an exact half and goes to the even 0.2, while
// 0.35 is stored slightly below and gives 0.3, and 0.05 slightly above and gives 0.1. The minus
// sign stays even when the digits round to zero.
TEST(NumberText, FixedFullStopRoundsTheExactValueHalfToEven) {
    struct Case {
        double value;
        int decimals;
        const char* shown;
    };
    const Case cases[] = {
        {0.25, 1, "0.2"},
        {0.75, 1, "0.8"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {0.015625, 5, "0.01562"},
        {0.046875, 5, "0.04688"},  // exact halves of the fifth decimal
        {0.35, 1, "0.3"},
        {0.05, 1, "0.1"},
        {999.95, 1, "1000.0"},  // not halves
        {-0.0, 1, "-0.0"},
        {-0.04, 1, "-0.0"},
        {-12.5, 1, "-12.5"},
        {45.39083, 5, "45.39083"},
        {5e-324, 3, "0.000"},
        {33.95, 9, "33.950000000"},
        {1e20, 2, "100000000000000000000.00"},
        {0x1p50 - 0.25, 1, "1125899906842623.8"},
        {std::nan(""), 1, "nan"},
        {-HUGE_VAL, 1, "-inf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WrittenFixed(c.value, c.decimals), c.shown) << c.value;
        // Holds the table itself against the standard library, so a wrong expected text can be
        // told from a wrong writer.
        EXPECT_EQ(ToCharsFixed(c.value, c.decimals), c.shown) << "reference " << c.value;
    }
}

TEST(NumberText, FixedFullStopAgreesWithToCharsAcrossMagnitudes) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 52);
    std::uniform_int_distribution<int> decimals(0, 10);
    for (int i = 0; i < 200000; ++i) {
        const double value = std::ldexp(mantissa(random), exponent(random));
        const int d = decimals(random);
        // ASSERT ends the test at the first mismatch, where EXPECT could print up to 400000 of
        // them.
        ASSERT_EQ(WrittenFixed(value, d), ToCharsFixed(value, d)) << value << " " << d;
        // Values near a half of the last decimal, where rounding is decided.
        const double scale = std::pow(10.0, d);
        // For 2.34 and one decimal this gives (23 + 0.5) / 10 = 2.35, a value whose stored form
        // may lie just above or below the half.
        const double half = (std::round(value * scale) + 0.5) / scale;
        ASSERT_EQ(WrittenFixed(half, d), ToCharsFixed(half, d)) << half << " " << d;
    }
}

TEST(NumberText, FixedFullStopRefusesARoomTooSmall) {
    char buffer[8];
    // The text 48.64597 has eight characters and fills the buffer exactly, without a terminator;
    // seven are one too few. With no decimals -48.6 becomes -49, which needs three.
    EXPECT_EQ(WriteFixedFullStop(buffer, buffer + 8, 48.64597, 5), buffer + 8);
    EXPECT_EQ(WriteFixedFullStop(buffer, buffer + 7, 48.64597, 5), nullptr);
    EXPECT_EQ(WriteFixedFullStop(buffer, buffer + 2, -48.6, 0), nullptr);
}

TEST(NumberText, FormattingIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // A later setlocale call may overwrite the returned string, so it is copied at once.
    const std::string saved = previous ? previous : "C";
    // A null result means the French locale is not installed; the test then goes on under C.UTF-8.
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        std::setlocale(LC_ALL, "C.UTF-8");
    }
    EXPECT_EQ(FormatGeneral15(2.04167), "2,04167");
    EXPECT_EQ(ParseDecimalComma("2,04167"), 2.04167);
    // The locale belongs to the whole process, so later tests would inherit it.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberText, WholeNumbers) {
    EXPECT_EQ(ParseWholeNumber("59"), 59);
    EXPECT_EQ(ParseWholeNumber(" \t-12\t "), -12);
    EXPECT_EQ(ParseWholeNumber("+7"), 7);
    EXPECT_EQ(ParseWholeNumber("2147483647"), std::numeric_limits<int>::max());
    EXPECT_EQ(ParseWholeNumber("-2147483648"), std::numeric_limits<int>::min());
    // Values one past either int limit are refused, not wrapped or clamped. Blanks and tabs may
    // surround the number but not split it.
    for (const char* refused : {"", " ", "-", "1 2", "12a", "2147483648", "-2147483649",
                                "99999999999999999999", "1,5", "0x10"}) {
        EXPECT_FALSE(ParseWholeNumber(refused)) << '"' << refused << '"';
    }
}

TEST(NumberText, UnsignedNumbers) {
    EXPECT_EQ(ParseUnsignedNumber(" 359 "), 359u);
    EXPECT_EQ(ParseUnsignedNumber("4294967295"), 4294967295u);
    // Even a plus sign is refused here, though ParseWholeNumber takes one.
    for (const char* refused : {"", "-1", "+1", "4294967296", "1e3", "abc"}) {
        EXPECT_FALSE(ParseUnsignedNumber(refused)) << '"' << refused << '"';
    }
}

TEST(NumberText, DecimalCommaNumbers) {
    EXPECT_EQ(ParseDecimalComma("48,5"), 48.5);
    EXPECT_EQ(ParseDecimalComma(" 90 "), 90.0);
    EXPECT_EQ(ParseDecimalComma(",5"), 0.5);
    EXPECT_EQ(ParseDecimalComma("5,"), 5.0);
    EXPECT_EQ(ParseDecimalComma("-1,25e2"), -125.0);
    // This is how FormatGeneral15 writes 0.00001, so its exponent form can be read back.
    EXPECT_EQ(ParseDecimalComma("1e-05"), 1e-05);
    // Digits on one side of the comma are enough, but a comma alone is not a number. 1e400 exceeds
    // the range of a double and is refused, not turned into infinity.
    for (const char* refused :
         {"", ",", "48.5", "1e", "1e+", "inf", "nan", "1e400", "4 8", "--1"}) {
        EXPECT_FALSE(ParseDecimalComma(refused)) << '"' << refused << '"';
    }
}

TEST(NumberText, CharactersAreCountedNotBytes) {
    EXPECT_EQ(CharacterCount("JN18AP"), 6u);
    // In UTF-8 the é takes two bytes, so these seven bytes count as six characters.
    EXPECT_EQ(CharacterCount("JN18Aé"), 6u);
    EXPECT_EQ(CharacterCount(""), 0u);
}

}  // namespace
