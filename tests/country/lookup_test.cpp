// Lookups of real callsigns in Debian's file: the cases loggers get wrong,
// and the bearing to a looked-up callsign against GeographicLib.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>
#include <string>

#include "country/country_file.h"
#include "country/country_position.h"
#include "country/country_source.h"
#include "geodesy/bearing.h"
#include "geodesy/locator.h"

namespace orvalen {
namespace {

const CountryFile& Debian() {
    static const LoadedCountryFile loaded = LoadCountryFile(std::string(kDebianCountryFile));
    return loaded.file;
}

struct LookupCase {
    const char* call;
    const char* entity;  // nullptr: not found
    bool exact;
    int cq;
};

TEST(CountryLookup, RealCalls) {
    const LookupCase cases[] = {
        {"JA1ABC", "Japan", false, 25},
        {"ja1abc", "Japan", false, 25},
        {"JN1BAP", "Japan", false, 25},  // a locator's letters, a callsign's shape
        {"3Y0J", "Bouvet", true, 38},
        {"3Y0X", "Peter 1 Island", true, 12},
        {"3Y0ZZ", "Antarctica", false, 13},  // Bouvet and Peter 1 are exact entries only
        {"KG4AB", "Guantanamo Bay", false, 8},
        {"KG4ABC", "United States of America", false, 5},
        {"KG4A", "United States of America", false, 5},
        {"W8LR/R", "United States of America", false, 4},  // /R is no Russian prefix here
        {"PJ5/OL8R", "Saba & St. Eustatius", false, 8},
        {"EA8/W1AW", "Canary Islands", false, 33},
        {"W1AW/EA8", "Canary Islands", false, 33},
        {"VP2E/K1ABC", "Anguilla", false, 8},
        {"W6ABC", "United States of America", false, 3},  // W6(3): the zone override
        {"W6ABC/1", "United States of America", false, 5},
        {"UA9XYZ/1", "European Russia", false, 16},
        {"UA1ABC/9", "Asiatic Russia", false, 17},
        {"VE7ABC", "Canada", false, 3},
        {"VP8ABC", "Falkland Islands", false, 13},
        {"VP8SGB", "South Georgia Island", true, 13},
        {"VP0GXX", "South Georgia Island", false, 13},
        {"VP8PJ", "South Orkney Islands", true, 13},
        {"VK9XX", "Christmas Island", false, 29},
        {"W1AW/MM", nullptr, false, 0},
        {"W1AW/AM", nullptr, false, 0},
        {"N2NL/MM", "United States of America", true, 7},  // the exact /MM entry and its zone
        {"R1ANF/MM", "South Shetland Islands", true, 13},
        {"W1AW/P", "United States of America", false, 5},
        {"EA1CYK/P", "South Shetland Islands", true, 13},  // exact, suffix included
        {"DL1ABC/M/QRP", "Fed. Rep. of Germany", false, 14},
        {"QQ1ABC", nullptr, false, 0},
        {"W1AW//P", nullptr, false, 0},
        {"/W1AW", nullptr, false, 0},
        {"W1-AW", nullptr, false, 0},
        {"", nullptr, false, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.call);
        const auto m = Debian().Lookup(c.call);
        if (c.entity == nullptr) {
            EXPECT_FALSE(m) << m->entity->name;
            continue;
        }
        ASSERT_TRUE(m);
        EXPECT_EQ(m->entity->name, c.entity);
        EXPECT_EQ(m->exact, c.exact);
        EXPECT_EQ(m->cq, c.cq);
    }
}

TEST(CountryLookup, EveryAliasOfTheFileFindsItself) {
    const CountryFile& file = Debian();
    std::size_t looked = 0;
    for (const std::string& alias : file.AliasTexts()) {
        const auto m = file.Lookup(alias);
        // A prefix that is also a no-country suffix, or one the KG4 rule
        // moves, is the only kind allowed to miss.
        if (alias == "KG4") {
            continue;
        }
        ASSERT_TRUE(m) << alias;
        ++looked;
    }
    EXPECT_GT(looked, 20000u);
}

TEST(CountryLookup, BearingToALookedUpCallAgainstGeographicLib) {
    // Our sphere: a quarter meridian of kQuarterMeridianKm.
    const double radiusMetres = kQuarterMeridianKm * 1000 * 2 / M_PI;
    const GeographicLib::Geodesic sphere(radiusMetres, 0);
    std::string home = "JN18DT";
    ASSERT_EQ(CheckLocator(home), nullptr);
    const ShownPosition local = DecodeLocatorPosition(home);
    const double localLat = local.latDecimal, localLon = local.lonDecimal;
    for (const char* call : {"JA1ABC", "VK9XX", "EA8/W1AW", "KG4AB", "W6ABC", "VP8SGB"}) {
        SCOPED_TRACE(call);
        const auto m = Debian().Lookup(call);
        ASSERT_TRUE(m);
        const BearingResult r = ComputeBearingValues({local.dms, CountryPosition(*m).dms, 0});
        double s12 = 0, azi1 = 0, azi2 = 0;
        sphere.Inverse(localLat, localLon, m->lat, m->lon, s12, azi1, azi2);
        const double expected = azi1 < 0 ? azi1 + 360 : azi1;
        // Whole degrees, from positions kept to the second.
        EXPECT_NEAR(r.trueAzimuth, expected, 0.51);
        EXPECT_NEAR(r.distance, s12 / 1000, 0.1);
    }
}

}  // namespace
}  // namespace orvalen
