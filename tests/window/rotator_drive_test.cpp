/*
 * Checks the bytes the station window sends to a rotator on a parallel port, and what it shows
 * meanwhile. Each test fills m_store before Run, because the window is built inside Run; the
 * script then types into controls and compares the bytes recorded by m_parallel. A byte divides
 * the turn into 256 steps counted from the end stop. The recording port belongs to the fixture and
 * outlives each window, so its bytes add up within a test until cleared.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/system_error_text.h"
#include "rotator/rotator_output.h"
#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

using RotatorDrive = StationWindow;

// Stop and rotation are strings because they go into the profile store as they stand.
struct StartCase {
    const char *stop, *rotation;
    std::uint8_t second;  // from both stations: relative azimuth 336
};

TEST_F(RotatorDrive, OpeningWritesOneByteForEachDecodedStation) {
    // With stop 180 and rotation 0, (336 - 180) * 256 / 360 truncates to 110; rotation 1 mirrors
    // that to 256 - 110 = 146. With stop 0, 336 * 256 / 360 gives 238.
    const StartCase cases[] = {{"180", "1", 146}, {"180", "0", 110}, {"0", "0", 238}};
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::string(c.stop) + "/" + c.rotation);
        m_store = MemoryProfileStore();
        // Without this, the bytes of the previous case would stay in front and written[1] would be
        // the wrong one.
        m_parallel.Port(2).written.clear();
        m_store.Set("Moteur", "Port", "2");
        m_store.Set("Moteur", "Butée", c.stop);
        m_store.Set("Moteur", "Rotation", c.rotation);
        Run([&](FakeHost&) {
            // The first byte comes from the local station against a correspondent still at zero.
            ASSERT_EQ(m_parallel.Port(2).written.size(), 2u);
            EXPECT_EQ(m_parallel.Port(2).written[1], c.second);
        });
        EXPECT_TRUE(m_parallel.Port(1).written.empty());
    }
    // The last case, stop 0 and clockwise: 48° 38' 45" N 2° 2' 30" E against
    // 0° 0' 0" gives the relative azimuth 183.
    EXPECT_EQ(m_parallel.Port(2).written[0], 183 * 256 / 360);
}

TEST_F(RotatorDrive, EveryComputationThatReachesTheAzimuthsWritesOnce) {
    m_store.Set("Moteur", "Port", "1");
    Run([&](FakeHost& h) {
        // A reference, not a copy, so the writes made later in the script show up in it.
        const std::vector<std::uint8_t>& written = m_parallel.Port(1).written;
        ASSERT_EQ(written.size(), 2u);
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));  // relative 246
        h.Enter();
        h.Enter();                                        // the same byte again
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "jn03tj"));  // left the heading: once more
        h.Tab();                                          // relative 93
        ASSERT_TRUE(h.Type(IDC_CORR_LON_DEG, "3"));       // left the latitude degrees: once more
        h.Tab();                                          // relative 78
        // The first two come from opening. For relative 246 with stop 180, inverse: (180 + 246) *
        // 256 / 360 = 302, 46 modulo 256, and 256 - 46 = 210.
        const std::vector<std::uint8_t> expected = {254, 146, 210, 210, 210, 62, 62, 73};
        EXPECT_EQ(written, expected);
    });
}

// Paris to New England: the great circle leaves north of west (292), the
// correspondent looks back at 55; fields, needle and rotator all follow.
TEST_F(RotatorDrive, LongPathTurnsEverythingToTheGreatCircleHeading) {
    m_store.Set("Moteur", "Port", "1");
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "fn31pr"));
        h.Tab();
        ExpectShown(h, {{IDC_CORR_LOCATOR, "FN31PR"},
                        {IDC_DISTANCE, "5667,8"},
                        {IDC_TRUE_AZIMUTH, "292"},
                        {IDC_RELATIVE_AZIMUTH, "292"},
                        {IDC_REVERSE_AZIMUTH, "55"}});
        // End stop 180, inverse: 256 - (180 + 292) * 256 / 360 mod 256.
        EXPECT_EQ(m_parallel.Port(1).written.back(), 177);
        ASSERT_FALSE(Needles().empty());
        // Up and to the left of the centre (100, 100), not below it.
        EXPECT_EQ(Needles().back().x2, 30);
        // Y grows downwards: the tip is 70 left of the centre and 29 above it, about 67.5 degrees
        // west of north, which agrees with 292.
        EXPECT_EQ(Needles().back().y2, 71);
    });
}

TEST_F(RotatorDrive, CoincidentStationsWriteNothingAndKeepTheAzimuths) {
    // Exactly coincident: both stations at 0° 0' 0".
    m_store.Set("Moteur", "Port", "1");
    m_store.Set("Config", "Coord", "1");
    Run([&](FakeHost& h) {
        const std::vector<std::uint8_t>& written = m_parallel.Port(1).written;
        for (const int field : {IDC_LOCAL_LAT_DECIMAL, IDC_LOCAL_LON_DECIMAL}) {
            ASSERT_TRUE(h.Type(field, "0"));
            h.Enter();
        }
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_DECIMAL, "0"));
        h.Enter();  // due east now
        ExpectShown(h, {{IDC_TRUE_AZIMUTH, "90"}, {IDC_REVERSE_AZIMUTH, "270"}});
        ASSERT_TRUE(h.Type(IDC_CORR_LON_DECIMAL, "0"));
        // Counted after typing, since moving to another field recomputes and may write for the one
        // just left; only the coincident position follows.
        const std::size_t before = written.size();
        h.Enter();
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        EXPECT_EQ(written.size(), before);
        // The distance does follow to zero, but the relative azimuth stays 90 although the heading
        // is now 90 too: with no direction to compute, nothing is subtracted.
        ExpectShown(h, {{IDC_DISTANCE, "0,0"},
                        {IDC_TRUE_AZIMUTH, "90"},
                        {IDC_RELATIVE_AZIMUTH, "90"},
                        {IDC_REVERSE_AZIMUTH, "270"}});
    });
}

TEST_F(RotatorDrive, RefusedWriteIsReportedOncePerRunAndTheResultsStay) {
    m_store.Set("Moteur", "Port", "1");
    m_parallel.Port(1).writeError = EACCES;
    Run([&](FakeHost& h) {
        // Opening computes for both stations, yet there is one box.
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        const BoxRecord& box = m_system.Boxes()[0];
        EXPECT_EQ(box.caption, "Commande moteur");
        EXPECT_EQ(box.icon, BoxIcon::Warning);
        EXPECT_EQ(box.dialog, IDD_STATION_DIALOG);
        EXPECT_NE(box.text.find(SystemErrorText(EACCES)), std::string::npos);
        EXPECT_NE(box.text.find(RotatorWriteAdvice(EACCES)), std::string::npos);
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        EXPECT_EQ(m_system.Boxes().size(), 1u);
        // 336 - 90: the heading is still applied when the port refuses the byte.
        EXPECT_EQ(h.GetText(IDC_RELATIVE_AZIMUTH), "246");
    });
}

TEST_F(RotatorDrive, NoPortOrAnUnknownOneWritesNothing) {
    // Values just outside 1 to 3 on both sides, and a negative one.
    for (const char* port : {"0", "4", "-1"}) {
        SCOPED_TRACE(port);
        m_store = MemoryProfileStore();
        m_store.Set("Moteur", "Port", port);
        Run([&](FakeHost& h) {
            ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
            h.Enter();
            EXPECT_EQ(h.GetText(IDC_RELATIVE_AZIMUTH), "246");
        });
        for (int lpt = 1; lpt <= 3; ++lpt) {
            EXPECT_TRUE(m_parallel.Port(lpt).written.empty()) << lpt;
            EXPECT_EQ(m_parallel.Port(lpt).opens, 0) << lpt;
        }
        // An unusable port number is silent, unlike a refused write.
        EXPECT_TRUE(m_system.Boxes().empty());
    }
}

}  // namespace
