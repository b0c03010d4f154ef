/*
 * Decodes each six-character locator from AA00AA to SS99XX to its degrees, minutes and seconds,
 * then encodes those and compares the result with the start. Because the shown seconds are whole
 * numbers, this proves that dropping the fraction never moves a centre into a neighbouring cell.
 */
#include <gtest/gtest.h>

#include <string>

#include "geodesy/locator.h"

using namespace orvalen;

namespace {

// Every accepted locator, one first letter per test so that ctest can run
// them side by side.
class LocatorRoundTrip : public testing::TestWithParam<char> {};

TEST_P(LocatorRoundTrip, EncodingTheDecodedPositionGivesTheLocatorBack) {
    const char field = GetParam();
    long mismatches = 0;
    long checked = 0;
    std::string firstMismatch;
    // S comes back as A: the same place from the other side of 180°.
    const char expectedField = field == 'S' ? 'A' : field;
    std::string text = "AA00AA";
    text[0] = field;
    for (char latField = 'A'; latField <= 'S'; ++latField) {
        text[1] = latField;
        for (char lonSquare = '0'; lonSquare <= '9'; ++lonSquare) {
            text[2] = lonSquare;
            for (char latSquare = '0'; latSquare <= '9'; ++latSquare) {
                text[3] = latSquare;
                for (char lonSub = 'A'; lonSub <= 'X'; ++lonSub) {
                    text[4] = lonSub;
                    for (char latSub = 'A'; latSub <= 'X'; ++latSub) {
                        text[5] = latSub;
                        const std::string back = EncodeLocator(DecodeLocatorPosition(text).dms);
                        ++checked;
                        // The first-character test must come first: an empty result reads as '\0'
                        // there and counts as a mismatch, whereas compare from position 1 would
                        // throw.
                        if (back[0] != expectedField || back.compare(1, 5, text, 1, 5) != 0) {
                            if (mismatches++ == 0) {
                                firstMismatch.assign(text).append(" -> ").append(back);
                            }
                        }
                    }
                }
            }
        }
    }
    // 1,094,400 locators per letter; a narrowed loop would otherwise still pass with no
    // mismatches.
    EXPECT_EQ(checked, 19L * 10 * 10 * 24 * 24);
    EXPECT_EQ(mismatches, 0) << "first: " << firstMismatch;
}

// Range leaves out its end, so 'T' is needed to include S; the cast keeps both bounds of type
// char.
INSTANTIATE_TEST_SUITE_P(EveryLongitudeField, LocatorRoundTrip,
                         testing::Range('A', static_cast<char>('S' + 1)),
                         [](const testing::TestParamInfo<char>& info) {
                             return std::string(1, info.param);
                         });

}  // namespace
