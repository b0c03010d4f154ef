/*
 * Runs DecodeGga over a table of GGA sentences and checks the height above the ellipsoid, which is
 * the sum of the antenna height and the geoid separation. Each text is a shared head followed by
 * the fields a case varies, either closed by the Sentence helper or written out by hand where the
 * checksum is wrong or absent. An empty expected height means that the decoder must give nothing
 * at all.
 */
#include "gps/gga.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

// Ends just before the fix quality, so the first character each case adds is that quality.
const std::string kHead = "GPGGA,123519,4807.038,N,01131.000,E,";

struct GgaCase {
    const char* name;
    std::string text;
    std::optional<double> height;  // above the ellipsoid
};

TEST(DecodeGga, HeightAboveTheEllipsoidOfAFixOnly) {
    // The sums behind the expected heights are 545.4 + 46.9 = 592.3 and, with both parts negative,
    // -12.5 - 30.2 = -42.7.
    const GgaCase cases[] = {
        {"height plus separation", Sentence(kHead + "1,08,0.9,545.4,M,46.9,M,,"), 592.3},
        {"differential fix", Sentence(kHead + "2,08,0.9,545.4,M,46.9,M,3.2,0120"), 592.3},
        {"below the sea and the geoid", Sentence(kHead + "1,05,1.5,-12.5,M,-30.2,M,,"), -42.7},
        {"no fix", Sentence(kHead + "0,00,99.9,545.4,M,46.9,M,,"), std::nullopt},
        {"no height", Sentence(kHead + "1,08,0.9,,M,46.9,M,,"), std::nullopt},
        {"no separation", Sentence(kHead + "1,08,0.9,545.4,M,,M,,"), std::nullopt},
        {"feet", Sentence(kHead + "1,08,0.9,545.4,F,46.9,M,,"), std::nullopt},
        {"not a number", Sentence(kHead + "1,08,0.9,54x.4,M,46.9,M,,"), std::nullopt},
        {"quality not a digit", Sentence(kHead + "A,08,0.9,545.4,M,46.9,M,,"), std::nullopt},
        {"far above any antenna", Sentence(kHead + "1,08,0.9,545000.4,M,46.9,M,,"), std::nullopt},
        {"wrong checksum", "$" + kHead + "1,08,0.9,545.4,M,46.9,M,,*00\r\n", std::nullopt},
        // Without a checksum only a whole line counts.
        {"no checksum, whole", "$" + kHead + "1,08,0.9,545.4,M,46.9,M,,\r\n", 592.3},
        {"no checksum, cut in the separation", "$" + kHead + "1,08,0.9,545.4,M,46\r\n",
         std::nullopt},
        {"no checksum, cut after its unit", "$" + kHead + "1,08,0.9,545.4,M,46.9,M\r\n",
         std::nullopt},
        {"no checksum, satellites garbled", "$" + kHead + "1,0x,0.9,545.4,M,46.9,M,,\r\n",
         std::nullopt},
    };
    for (const GgaCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GgaHeight> got = DecodeGga(c.text.c_str());
        // Stops at a mismatch, since the code below reads both optionals.
        ASSERT_EQ(got.has_value(), c.height.has_value()) << c.text;
        if (got) {
            // The sum of two decimal fractions is rarely exact in binary, hence the tolerance.
            EXPECT_NEAR(got->ellipsoidHeightM, *c.height, 1e-9);
            EXPECT_GE(got->quality, 1);
        }
    }
}

}  // namespace
