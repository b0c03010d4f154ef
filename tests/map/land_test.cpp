/*
 * Puts the land outlines to two kinds of test: the built-in set is asked about known places, and
 * the parser is given bytes made by hand. Resource() writes a small input in the parser's format,
 * so the refusal test can start from one accepted input and spoil it one way at a time. The last
 * test parses the embedded resource afresh and compares its size with the built-in set.
 */
#include "map/land.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/land.h"

namespace orvalen {
namespace {

struct PlaceCase {
    const char* name;
    GeoPoint point;
    bool land;
};

TEST(LandData, BuiltinTellsLandFromSea) {
    const LandData& land = LandData::Builtin();
    // With hardly any rings the sea cases would pass for the wrong reason, so the test stops here
    // first.
    ASSERT_GT(land.Rings().size(), 100u);
    const PlaceCase cases[] = {
        {"Paris", {48.85, 2.35}, true},
        {"Sahara", {23, 10}, true},
        {"Greenland", {72, -40}, true},
        {"Tokyo", {35.69, 139.69}, true},
        {"Chukotka, east of 180", {66, -175}, true},
        {"Antarctica", {-80, 0}, true},
        {"near the south pole", {-89.9, 123}, true},
        {"mid-Pacific", {0, -150}, false},
        {"North Atlantic", {45, -35}, false},
        {"near the north pole", {89.5, 10}, false},
        {"Caspian Sea", {42, 50.5}, false},
        {"off New Zealand, west of 180", {-48.65, -177.96}, false},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(land.Contains(c.point), c.land) << c.name;
    }
}

// The ring count is written as given and not checked against the values, which lets a case claim a
// ring that is not there.
std::vector<std::uint8_t> Resource(std::uint32_t rings, const std::vector<std::int16_t>& counted) {
    std::vector<std::uint8_t> b = {'O', 'L', 'N', 'D', 1, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(rings >> (8 * i)));
    }
    for (std::int16_t v : counted) {
        b.push_back(static_cast<std::uint8_t>(v));
        // The cast to unsigned lets the shift work on the plain two's complement bits: -9000 is
        // 0xDCD8 and goes out as D8, DC.
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8));
    }
    return b;
}

TEST(LandData, ParseRefusesWhatDoesNotAddUp) {
    // One ring: a u32 count (two i16 halves here), then lon, lat pairs.
    const std::vector<std::int16_t> triangle = {3, 0, 100, 200, -18000, -9000, 18000, 9000};
    const auto good = Resource(1, triangle);
    const auto parsed = LandData::Parse(good);
    ASSERT_TRUE(parsed.has_value());
    ASSERT_EQ(parsed->Rings().size(), 1u);
    EXPECT_EQ(parsed->PointCount(), 3u);
    // Stored values are hundredths of a degree: 100 reads as 1.0 and -9000 as -90.0.
    EXPECT_DOUBLE_EQ(parsed->Rings()[0][0].lon, 1.0);
    EXPECT_DOUBLE_EQ(parsed->Rings()[0][0].lat, 2.0);
    EXPECT_DOUBLE_EQ(parsed->Rings()[0][1].lat, -90.0);

    auto badMagic = good;
    badMagic[0] = 'X';
    auto badVersion = good;
    badVersion[4] = 2;
    // The good input has 28 bytes: 12 of header, 4 of point count and 12 for three points. Both 27
    // and 29 must be refused, so the bytes have to be used up exactly.
    const std::vector<std::uint8_t> truncated(good.begin(), good.end() - 1);
    auto trailing = good;
    trailing.push_back(0);
    // Two halves of -1 make a count of 4294967295. The values 18001 and -9001 lie one step beyond
    // limits that the accepted triangle itself touches.
    const std::vector<std::uint8_t> cases[] = {
        {},
        badMagic,
        badVersion,
        truncated,
        trailing,
        Resource(2, triangle),                                       // a ring missing
        Resource(1, {-1, -1, 0, 0}),                                 // a count beyond the bytes
        Resource(1, {1, 0, 18001, 0}),                               // longitude off the globe
        Resource(1, {1, 0, 0, -9001}),                               // latitude off the globe
        std::vector<std::uint8_t>(good.begin(), good.begin() + 10),  // inside the header
    };
    for (const auto& bytes : cases) {
        EXPECT_FALSE(LandData::Parse(bytes).has_value()) << bytes.size();
    }
}

TEST(LandData, BuiltinIsTheWholeResource) {
    const auto parsed = LandData::Parse(LandResource());
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->PointCount(), LandData::Builtin().PointCount());
    // Equal counts alone would also hold if both sides were cut short in the same way, hence a
    // floor.
    EXPECT_GT(parsed->PointCount(), 4000u);
}

}  // namespace
}  // namespace orvalen
