// Each station's Sun under the results: shown at opening, after a station
// changes, and again at each minute; nothing for a station without a position.
#include <gtest/gtest.h>

#include "tests/window/station_window.h"
#include "window/minute_clock.h"

using namespace orvalen;

namespace {

class SunLineWindow : public StationWindow {
  protected:
    void SetUp() override { s_now = *SecondsFromUtc({2027, 1, 4, 12, 0, 0}); }
};

// Paris at noon and Tokyo at nine in the evening, in January; the times are
// orvalen-cli sun's (checked against PyEphem) to the nearest minute.
TEST_F(SunLineWindow, BothStationsTheirStateAndNextRiseAndSet) {
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        EXPECT_EQ(h.GetText(IDC_SUN_LOCAL),
                  "jour, coucher 16:10 UTC (17:10), lever 07:44 UTC (08:44)");
        EXPECT_EQ(h.GetText(IDC_SUN_CORR),
                  "nuit, lever 21:51 UTC (22:51), coucher 07:41 UTC (08:41)");
        // After the sunset the next event is the next morning's; civil twilight lasts.
        s_now = *SecondsFromUtc({2027, 1, 4, 16, 30, 0});
        h.Window().HandleMessage(WM_CLOCK_MINUTE, 0);
        EXPECT_EQ(h.GetText(IDC_SUN_LOCAL),
                  "crépuscule civil, lever 07:44 UTC (08:44), coucher 16:11 UTC (17:11)");
    });
}

TEST_F(SunLineWindow, FollowsAStationThatMovesAndNamesPolarNight) {
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        // 75 degrees north in January.
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_DEG, "75"));
        h.Enter();
        EXPECT_EQ(h.GetText(IDC_SUN_CORR), "nuit polaire");
    });
}

TEST_F(SunLineWindow, AStationWithoutAPositionShowsNoSunTimes) {
    Run("local=JN18AP dest=ZZ99ZZ", [&](FakeHost& h) {
        EXPECT_NE(h.GetText(IDC_SUN_LOCAL), "");
        EXPECT_EQ(h.GetText(IDC_SUN_CORR), "");
    });
    EXPECT_FALSE(m_system.Boxes().empty());  // the refused locator
}

}  // namespace
