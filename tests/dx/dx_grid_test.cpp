#include "dx/dx_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/locator.h"

#ifdef ORVALEN_HAVE_HAMLIB
#include <hamlib/rotator.h>
#endif

namespace orvalen {
namespace {

// Letters come back in upper case, and a bare square is completed with LL: io91 gives IO91LL.
TEST(DxGrid, FourOrSixCharactersCheckedAsATypedLocator) {
    const struct {
        const char* grid;
        const char* locator;  // nullptr: refused
    } cases[] = {
        {"JN18AP", "JN18AP"},
        {"jn03tj", "JN03TJ"},
        {"IO91", "IO91LL"},
        {"io91", "IO91LL"},
        {"RR99", "RR99LL"},
        {"AA00", "AA00LL"},
        {"", nullptr},
        {"JN1", nullptr},
        {"JN18A", nullptr},
        {"JN18AP5", nullptr},
        {"JN18AP55", nullptr},
        {"JT18", nullptr},
        {"JN1B", nullptr},
        {"JN18ZZ", nullptr},
        {"JN18 ", nullptr},
        {"JN1\xC3\xA9", nullptr},  // é: four bytes, three characters
        {"JN\xC3\xA9"
         "AP",
         nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> locator = LocatorFromDxGrid(c.grid);
        if (c.locator == nullptr) {
            EXPECT_FALSE(locator) << c.grid;
        } else {
            EXPECT_EQ(locator.value_or("(refused)"), c.locator) << c.grid;
        }
    }
}

// The completed square decodes to a point within one subsquare south-west of
// the square's centre.
TEST(DxGrid, CompletedSquareLiesJustSouthWestOfItsCentre) {
    const struct {
        const char* grid;
        double centreLon, centreLat;  // signed degrees, east and north positive
    } squares[] = {{"JN18", 3.0, 48.5}, {"FF46", -71.0, -33.5}, {"AA00", -179.0, -89.5}};
    for (const auto& s : squares) {
        double lon = s.centreLon;
        double lat = s.centreLat;
#ifdef ORVALEN_HAVE_HAMLIB
        // Hamlib's own reading of the four-character square: its centre.
        rig_set_debug(RIG_DEBUG_NONE);
        // Overwrites the table's centre with Hamlib's; without Hamlib the table's values stay in
        // lon and lat for the bounds below.
        ASSERT_EQ(locator2longlat(&lon, &lat, s.grid), RIG_OK) << s.grid;
        EXPECT_NEAR(lon, s.centreLon, 1e-9) << s.grid;
        EXPECT_NEAR(lat, s.centreLat, 1e-9) << s.grid;
#endif
        const ShownPosition p = DecodeLocatorPosition(*LocatorFromDxGrid(s.grid));
        // The decimals carry no sign: hemisphere 1, west or south, is negated to match the signed
        // table.
        const double ourLon = p.dms.lon.hemi == 1 ? -p.lonDecimal : p.lonDecimal;
        const double ourLat = p.dms.lat.hemi == 1 ? -p.latDecimal : p.latDecimal;
        EXPECT_LT(ourLon, lon) << s.grid;
        // A subsquare is 2/24 = 1/12 degree wide and 1/24 high: JN18LL spans 2.9167 to 3.0 east
        // and 48.4583 to 48.5 north.
        EXPECT_GT(ourLon, lon - 1.0 / 12) << s.grid;
        EXPECT_LT(ourLat, lat) << s.grid;
        EXPECT_GT(ourLat, lat - 1.0 / 24) << s.grid;
    }
}

TEST(DxGrid, FollowerTakesOnlyAGridThatDiffersFromTheLastOneTaken) {
    DxGridFollower follower;
    EXPECT_EQ(follower.Offer("JN03TJ").value_or(""), "JN03TJ");
    EXPECT_FALSE(follower.Offer("JN03TJ"));
    EXPECT_FALSE(follower.Offer("jn03tj"));
    EXPECT_FALSE(follower.Offer(""));  // empty: nothing, not even forgotten
    EXPECT_FALSE(follower.Offer("JN03TJ"));
    EXPECT_FALSE(follower.Offer("JN0"));  // refused: the same
    EXPECT_EQ(follower.Offer("IO91").value_or(""), "IO91LL");
    // The comparison uses the completed locator, and IO91 was kept as IO91LL.
    EXPECT_FALSE(follower.Offer("IO91LL"));  // the same place
    // Only the last locator taken is remembered, so an earlier one counts as new again.
    EXPECT_EQ(follower.Offer("JN03TJ").value_or(""), "JN03TJ");
}

TEST(DxGrid, FollowerTakesADxCallWithoutAGridUntilItsGridComes) {
    DxGridFollower follower;
    EXPECT_EQ(follower.Offer("F5ABC", "JN03TJ").value_or(""), "JN03TJ");
    EXPECT_FALSE(follower.Offer("F5ABC", ""));  // the grid's call, its grid gone: stays
    EXPECT_EQ(follower.Offer("JA1ABC", "").value_or(""), "=JA1ABC");
    EXPECT_FALSE(follower.Offer("JA1ABC", ""));
    EXPECT_FALSE(follower.Offer("JA1ABC", "PM9"));  // a refused grid changes nothing
    // Its grid replaces the call, even the place taken before it.
    EXPECT_EQ(follower.Offer("JA1ABC", "JN03TJ").value_or(""), "JN03TJ");
    EXPECT_FALSE(follower.Offer("JA1ABC", "JN03TJ"));
    EXPECT_EQ(follower.Offer("EA8/W1AW", "").value_or(""), "=EA8/W1AW");
    EXPECT_EQ(follower.Offer("JA1ABC", "").value_or(""), "=JA1ABC");  // back to the other
    EXPECT_FALSE(follower.Offer("", ""));
}

}  // namespace
}  // namespace orvalen
