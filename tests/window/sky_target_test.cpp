// The sky as the antenna's target on the fake host: the Moon followed in both
// axes (relative to the heading for the azimuth, as it is for a
// correspondent), nothing sent while it is below the horizon, the choice
// kept from run to run, and the satellites of the element file in the list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "astro/moon.h"
#include "geodesy/angle.h"
#include "map/projection.h"
#include "platform/hamlib/hamlib_rotator.h"
#include "tests/rotator/fake_rotctld.h"
#include "tests/window/pump_until.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using orvalen::rotator_test::FakeRotctld;

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Locators round the world: at any moment the Moon stands high over one of
// them and low under another.
constexpr const char* kLocators[] = {"JN18AP", "PM95VQ", "FN42AA", "QF56OD", "GG87JB", "KP20LE",
                                     "BL11BH", "MH30AA", "LK13AA", "DM04AA", "OJ11AA", "RK39AA"};

// A locator of the list where the Moon's elevation is above `above` (or
// below `below`), with that elevation.
std::optional<std::pair<const char*, double>> WhereTheMoonIs(bool up) {
    for (const char* locator : kLocators) {
        const GeoPoint p = GeoPointFromDms(DecodeLocatorPosition(locator).dms);
        const double el = MoonFrom({p.lat, p.lon}, 0.0, Now()).direction.elevationDeg;
        if (up ? el > 20.0 : el < -20.0) {
            return std::pair{locator, el};
        }
    }
    return std::nullopt;
}

// "P AZ EL" of the fake server's last command.
std::optional<std::pair<double, double>> LastPosition(const FakeRotctld& server) {
    const auto sent = server.CommandTexts();
    double az = 0, el = 0;
    if (sent.empty() || std::sscanf(sent.back().c_str(), "P %lf %lf", &az, &el) != 2) {
        return std::nullopt;
    }
    return std::pair{az, el};
}

class SkyTargetWindow : public StationWindow {
  protected:
    SkyTargetWindow() {
        m_rotators = &m_factory;
        m_lptTargets[0] = m_server.Url();
        m_store.Set("Moteur", "Port", "1");
        m_store.Set("Moteur", "Intervalle", "0");
        m_store.Set("Satellites", "Fichier", "");  // no file: the Moon and the Sun alone
        m_server.SetReportedPosition(0.0);
    }

    FakeRotctld m_server{-180, 450};
    HamlibRotatorFactory m_factory;
};

TEST_F(SkyTargetWindow, TheMoonIsFollowedInBothAxesRelativeToTheHeading) {
    const auto high = WhereTheMoonIs(true);
    ASSERT_TRUE(high);
    m_store.Set("Contexte", "Local", high->first);
    Run([&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "30"));
        h.Enter();
        ASSERT_TRUE(h.Choose(IDC_TARGET_COMBO, 1));  // "Lune"
        // The correspondent's commands went at elevation 0; the Moon's is above.
        ASSERT_TRUE(PumpUntil(
            h,
            [&] {
                const auto last = LastPosition(m_server);
                return last && last->second > 1.0;
            },
            6s));
        const GeoPoint p = GeoPointFromDms(DecodeLocatorPosition(high->first).dms);
        const TopocentricBody moon = MoonFrom({p.lat, p.lon}, 0.0, Now());
        const auto sent = LastPosition(m_server);
        ASSERT_TRUE(sent);
        // The azimuth in the vehicle's frame, whole degrees, on the turn the
        // rotator's range chose; the elevation as it is.
        EXPECT_LE(AngleBetween(sent->first, moon.direction.azimuthDeg - 30), 1.0);
        EXPECT_NEAR(sent->second, moon.direction.elevationDeg, 0.2);
        EXPECT_NE(h.GetText(IDC_TARGET_INFO).find("km ; lever"), std::string::npos)
            << h.GetText(IDC_TARGET_INFO);
        // A new correspondent does not take the antenna from the Moon.
        const std::size_t moonCommands = m_server.Commands().size();
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "IO91WM"));
        h.Enter();
        h.PumpMessages();
        for (const auto& c : m_server.CommandTexts()) {
            EXPECT_EQ(c.find("P -65"), std::string::npos) << c;
        }
        EXPECT_GE(m_server.Commands().size(), moonCommands);
    });
    EXPECT_EQ(m_store.GetProfileString("Moteur", "Cible", "?"), "Lune");
}

TEST_F(SkyTargetWindow, NothingGoesWhileTheMoonIsBelowTheHorizonAndTheChoiceComesBack) {
    const auto low = WhereTheMoonIs(false);
    ASSERT_TRUE(low);
    m_store.Set("Contexte", "Local", low->first);
    m_store.Set("Moteur", "Cible", "Lune");
    m_store.Set("Moteur", "Suivre", "1");
    Run([&](FakeHost& h) {
        EXPECT_EQ(h.GetCurSel(IDC_TARGET_COMBO), 1);
        // Two ticks of the clock: shown, never commanded.
        const auto until = std::chrono::steady_clock::now() + 2500ms;
        while (std::chrono::steady_clock::now() < until) {
            h.WaitForMessage(50ms);
            h.PumpMessages();
        }
        EXPECT_NE(h.GetText(IDC_TARGET_INFO).find("él -"), std::string::npos)
            << h.GetText(IDC_TARGET_INFO);
        EXPECT_TRUE(m_server.Commands().empty());
        // Back to the correspondent: the antenna turns to it at once.
        ASSERT_TRUE(h.Choose(IDC_TARGET_COMBO, 0));
        EXPECT_TRUE(PumpUntil(h, [&] { return !m_server.Commands().empty(); }));
        EXPECT_EQ(h.GetText(IDC_TARGET_INFO), "");
    });
    EXPECT_EQ(m_store.GetProfileString("Moteur", "Cible", "?"), "");
}

TEST_F(SkyTargetWindow, TheElementFilesSatellitesJoinTheList) {
    const std::string path =
        ::testing::TempDir() + "orvalen_sky_" + std::to_string(getpid()) + ".tle";
    {
        // From the published verification set: valid checksums, an old epoch.
        std::ofstream out(path);
        out << "VANGUARD 1\n"
               "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n"
               "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667\n";
    }
    m_store.Set("Satellites", "Fichier", path);
    m_store.Set("Moteur", "Cible", "VANGUARD 1");
    Run([&](FakeHost& h) {
        ASSERT_TRUE(PumpUntil(h, [&] { return h.Items(IDC_TARGET_COMBO).size() == 4; }));
        EXPECT_EQ(h.Items(IDC_TARGET_COMBO)[3], "VANGUARD 1");
        EXPECT_EQ(h.GetCurSel(IDC_TARGET_COMBO), 3);  // the saved choice, once the file is read
        // Elements of 2000: shown as old, or as out of the model's reach.
        const std::string info = h.GetText(IDC_TARGET_INFO);
        EXPECT_TRUE(info.find("jours") != std::string::npos ||
                    info.find("hors du modèle") != std::string::npos)
            << info;
    });
    std::remove(path.c_str());
}

}  // namespace
}  // namespace orvalen
