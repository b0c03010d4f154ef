#include "gps/baud_hunt.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

struct Read {
    std::chrono::milliseconds at;
    std::size_t bytes;
    std::size_t checked;
};

// The speeds switched to while the reads come.
std::vector<int> Switches(BaudHunt& hunt, const std::vector<Read>& reads) {
    // The same fixed origin in every call, which lets a later call continue the timeline of an
    // earlier one.
    const BaudHunt::Clock::time_point start{};
    std::vector<int> switched;
    for (const Read& r : reads) {
        // Zero means that the speed stays; anything else is the new speed.
        if (const int next = hunt.Observe(r.bytes, r.checked, start + r.at)) {
            switched.push_back(next);
        }
    }
    return switched;
}

// Noise: a read of bytes every 100 ms, none of them a sentence that checks.
std::vector<Read> Noise(std::chrono::milliseconds from, std::chrono::milliseconds to) {
    std::vector<Read> reads;
    for (auto t = from; t < to; t += 100ms) {
        reads.push_back({t, 64, 0});
    }
    return reads;
}

// The first byte comes at 0 ms, so the read at 2000 ms brings 9600. Its own count starts at 2100
// ms and ends at 4100 ms, hence one switch every 2100 ms and six up to 14600 ms.
TEST(BaudHunt, MovesOnAfterTwoSecondsOfNoiseThroughEverySpeedInTurn) {
    BaudHunt hunt;
    EXPECT_EQ(hunt.Speed(), 4800);
    EXPECT_EQ(Switches(hunt, Noise(0ms, 1900ms)), std::vector<int>{});
    EXPECT_EQ(Switches(hunt, Noise(1900ms, 2100ms)), std::vector<int>{9600});
    // Each speed gets its own two seconds, counted from its first byte.
    EXPECT_EQ(Switches(hunt, Noise(2100ms, 14700ms)),
              (std::vector<int>{38400, 115200, 19200, 57600, 4800, 9600}));
}

TEST(BaudHunt, StaysOnceTwoSentencesCheck) {
    BaudHunt hunt(9600);
    // The second good sentence comes at 1500 ms, before the two seconds of noise are up.
    std::vector<Read> reads = Noise(0ms, 500ms);
    reads.push_back({500ms, 80, 1});
    reads.push_back({1500ms, 80, 1});
    EXPECT_EQ(Switches(hunt, reads), std::vector<int>{});
    EXPECT_TRUE(hunt.Settled());
    EXPECT_EQ(Switches(hunt, Noise(1600ms, 9000ms)), std::vector<int>{});
    EXPECT_EQ(hunt.Speed(), 9600);
}

TEST(BaudHunt, OneSentenceAmongNoiseIsNotEnough) {
    BaudHunt hunt;
    std::vector<Read> reads = {{0ms, 80, 1}};
    for (const Read& r : Noise(100ms, 2200ms)) {
        reads.push_back(r);
    }
    EXPECT_EQ(Switches(hunt, reads), std::vector<int>{9600});
    EXPECT_FALSE(hunt.Settled());
    // What checked at the old speed does not count at the new one.
    EXPECT_EQ(Switches(hunt, {{2300ms, 80, 1}}), std::vector<int>{});
    EXPECT_FALSE(hunt.Settled());
}

TEST(BaudHunt, ASilentPortIsNoWrongSpeed) {
    BaudHunt hunt;
    std::vector<Read> reads;
    for (auto t = 0ms; t < 10000ms; t += 100ms) {
        reads.push_back({t, 0, 0});
    }
    EXPECT_EQ(Switches(hunt, reads), std::vector<int>{});
    EXPECT_EQ(hunt.Speed(), 4800);
}

TEST(BaudHunt, UnknownStartIsTheFirstSpeed) {
    EXPECT_EQ(BaudHunt(1234).Speed(), 4800);
    EXPECT_EQ(BaudHunt(57600).Speed(), 57600);
}

}  // namespace
