// The main window on the fake host, with in-memory settings, pipes for GPS
// ports and recording parallel ports.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/fake/fake_host.h"
#include "platform/fake/recording_parallel_port.h"
#include "platform/linux/wake_eventfd.h"
#include "resources/resource_ids.h"
#include "station/station_state.h"
#include "tests/station/memory_store.h"
#include "tests/window/feed_datagrams.h"
#include "tests/window/feed_serial.h"
#include "window/station_dlg.h"

namespace orvalen {

class StationWindow : public ::testing::Test {
  protected:
    // Constructs the window, runs it with the script, saves as the program's
    // end does, destroys it.
    void Run(std::string_view commandLine, FakeScript script) {
        // No picture unless the test names one: the default one is not in the
        // test's folder and would be reported.
        constexpr std::string_view kUnset = "\x01";
        if (m_store.GetProfileString("Compas", "Image", kUnset) == kUnset) {
            m_store.Set("Compas", "Image", "");
        }
        {
            CStationDlg window({m_system, m_store, m_serial, m_wake, m_parallel, m_datagramSockets,
                                &m_dxWake, m_rotators, m_lptTargets, m_dxGridPace, m_now,
                                m_localTime, m_locationPace, m_gpsFixPace, m_mapCardsOffThread},
                               commandLine);
            m_system.QueueScript(IDD_STATION_DIALOG, std::move(script));
            window.DoModal();
            window.SaveSettings();
        }
        EXPECT_TRUE(m_system.UnknownKeys().empty());
    }
    void Run(FakeScript script) { Run("", std::move(script)); }

    PaintLog& Compass() { return m_system.PaintLogOf(IDD_STATION_DIALOG, IDC_COMPASS_BOX); }
    std::vector<PaintLog::Line> Needles() { return Compass().All<PaintLog::Line>(); }

    MemoryProfileStore m_store;
    FakeDialogSystem m_system;
    FeedSerialOpener m_serial;
    EventfdWakeEvent m_wake;
    RecordingParallelPortOpener m_parallel;
    test::FeedDatagramOpener m_datagrams;
    DatagramSocketOpener* m_datagramSockets = &m_datagrams;  // what the window listens through
    EventfdWakeEvent m_dxWake;
    RotatorControllerFactory* m_rotators = nullptr;  // Hamlib rotators
    std::array<std::string, 3> m_lptTargets{};       // the "Ports" section's LPT1..LPT3
    // Every grid reported is posted at once, so a test need not wait out the pace.
    std::chrono::milliseconds m_dxGridPace{0};
    // A fixed moment, so that no minute passes during a test and moves the
    // grey line or the Sun's times; the local time one hour east of UTC.
    static UtcSeconds FixedNow() { return s_now; }
    static UtcDateTime OneHourEast(UtcSeconds t) { return UtcFromSeconds(t + 3600); }
    static inline UtcSeconds s_now = *SecondsFromUtc({2027, 1, 4, 12, 0, 0});
    UtcSeconds (*m_now)() = &FixedNow;
    LocalTimeOf m_localTime = &OneHourEast;
    bool m_mapCardsOffThread = false;  // cards made inside the draw, counted at once
    // Location messages to WSJT-X are not held back, unless a test says so.
    std::chrono::milliseconds m_locationPace{0};
    std::chrono::milliseconds m_gpsFixPace{0};
};

using Shown = std::vector<std::pair<int, const char*>>;

inline void ExpectShown(const FakeHost& host, const Shown& texts) {
    for (const auto& [id, text] : texts) {
        EXPECT_EQ(host.GetText(id), text) << "control " << id;
    }
}

// The values that opening with JN18AP and JN08WV shows.
inline const Shown kStartLocal = {
    {IDC_LOCAL_LOCATOR, "JN18AP"},
    {IDC_LOCAL_LAT_DEG, "48"},
    {IDC_LOCAL_LAT_MIN, "38"},
    {IDC_LOCAL_LAT_SEC, "45"},
    {IDC_LOCAL_LAT_DECIMAL, "48,64597"},
    {IDC_LOCAL_LON_DEG, "2"},
    {IDC_LOCAL_LON_MIN, "2"},
    {IDC_LOCAL_LON_SEC, "30"},
    {IDC_LOCAL_LON_DECIMAL, "2,04167"},
};

}  // namespace orvalen
