// The map card in the window: [Compas] Carte=1 north up, 2 heading up.
#include "map/map_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <variant>

#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

class MapCardWindow : public StationWindow {
  protected:
    void UseMap(int mode, int radiusKm = 20005) {
        m_store.Set("Compas", "Carte", std::to_string(mode));
        m_store.Set("Compas", "Rayon", std::to_string(radiusKm));
    }

    static void SetHeading(FakeHost& h, int heading) {
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, std::to_string(heading)));
        h.Enter();
    }

    // The centre of the last correspondent's dot drawn, in box pixels.
    std::optional<PointD> LastDot() {
        std::optional<PointD> dot;
        for (const PaintLog::Path& p : Compass().All<PaintLog::Path>()) {
            if (!p.brush.hollow && p.brush.colour == kMapPath) {
                PointD sum;
                for (const PointD& q : p.path.Points()) {
                    sum.x += q.x, sum.y += q.y;
                }
                const double n = static_cast<double>(p.path.Points().size());
                dot = PointD{sum.x / n, sum.y / n};
            }
        }
        return dot;
    }

    // Degrees clockwise from the top of the box, of a point seen from the centre.
    static double Direction(double x, double y) {
        const double d = std::atan2(x - 100, 100 - y) * 180 / std::numbers::pi;
        return d < 0 ? d + 360 : d;
    }

    std::size_t Drawings() { return Compass().All<PaintLog::Clear>().size(); }
    std::size_t CardsRendered() { return Compass().All<PaintLog::LayerCreated>().size(); }
};

TEST_F(MapCardWindow, HeadingUpTurnsTheCardAndTheNeedleMeetsTheDot) {
    UseMap(2);
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        for (const int heading : {0, 90, 200, 333}) {
            SCOPED_TRACE(heading);
            SetHeading(h, heading);
            const PaintLog::Line needle = Needles().back();
            const std::optional<PointD> dot = LastDot();
            ASSERT_TRUE(dot.has_value());
            const double off =
                std::remainder(Direction(needle.x2, needle.y2) - Direction(dot->x, dot->y), 360.0);
            EXPECT_LT(std::fabs(off), 1.0);
            // The card turns by the heading: its top edge runs along the turned x axis.
            if (heading == 0) {
                EXPECT_FALSE(Compass().All<PaintLog::LayerDrawn>().empty());
            } else {
                const PaintLog::LayerTransformed layer =
                    Compass().All<PaintLog::LayerTransformed>().back();
                const double h = heading * std::numbers::pi / 180;
                EXPECT_NEAR(layer.xEdge.x, 200 * std::cos(h), 1e-9);
                EXPECT_NEAR(layer.xEdge.y, -200 * std::sin(h), 1e-9);
                EXPECT_NEAR(layer.origin.x + (layer.xEdge.x + layer.yEdge.x) / 2, 100, 1e-9);
                EXPECT_NEAR(layer.origin.y + (layer.xEdge.y + layer.yEdge.y) / 2, 100, 1e-9);
            }
        }
        // Turning the card does not make it again.
        EXPECT_EQ(CardsRendered(), 1u);
    });
}

TEST_F(MapCardWindow, NorthUpKeepsTheDotAtTheTrueAzimuth) {
    UseMap(1);
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        const int trueAzimuth = std::stoi(h.GetText(IDC_TRUE_AZIMUTH));
        for (const int heading : {0, 90}) {
            SetHeading(h, heading);
            const std::optional<PointD> dot = LastDot();
            ASSERT_TRUE(dot.has_value());
            EXPECT_NEAR(std::remainder(Direction(dot->x, dot->y) - trueAzimuth, 360.0), 0, 1.0);
        }
        EXPECT_TRUE(Compass().All<PaintLog::LayerTransformed>().empty());
    });
}

TEST_F(MapCardWindow, RedrawsWhenTheDotMovesUnderAStillNeedle) {
    UseMap(1, 5000);
    Run([&](FakeHost& h) {
        // Due north of the station (48° 38' 45" N, 2° 2' 30" E) at two distances.
        for (const auto& [id, text] : {std::pair{IDC_CORR_LAT_DEG, "50"},
                                       {IDC_CORR_LAT_MIN, "0"},
                                       {IDC_CORR_LAT_SEC, "0"},
                                       {IDC_CORR_LON_DEG, "2"},
                                       {IDC_CORR_LON_MIN, "2"},
                                       {IDC_CORR_LON_SEC, "30"}}) {
            ASSERT_TRUE(h.Type(id, text));
        }
        h.Enter();
        ASSERT_EQ(h.GetText(IDC_RELATIVE_AZIMUTH), "0");
        const std::size_t before = Drawings();
        const double firstY = LastDot()->y;
        ASSERT_TRUE(h.Type(IDC_CORR_LAT_DEG, "60"));
        h.Enter();
        ASSERT_EQ(h.GetText(IDC_RELATIVE_AZIMUTH), "0");
        EXPECT_EQ(Drawings(), before + 1);
        EXPECT_LT(LastDot()->y, firstY);
        // Nothing changed: nothing drawn.
        h.Enter();
        EXPECT_EQ(Drawings(), before + 1);
    });
}

TEST_F(MapCardWindow, CardIsMadeAgainOnlyWhenTheStationMovesAHundredthOfTheRadius) {
    UseMap(1, 500);  // a hundredth: 5 km
    Run([&](FakeHost& h) {
        const std::size_t cards = CardsRendered();
        ASSERT_GE(cards, 1u);
        ASSERT_TRUE(h.Type(IDC_LOCAL_LAT_MIN, "40"));  // 2.3 km north
        h.Enter();
        EXPECT_EQ(CardsRendered(), cards);
        ASSERT_TRUE(h.Type(IDC_LOCAL_LAT_MIN, "45"));  // 11.6 km from the card's centre
        h.Enter();
        EXPECT_EQ(CardsRendered(), cards + 1);
    });
}

// A new radius in the file, taken at the configuration's OK: a new card,
// though the station stands where it was.
TEST_F(MapCardWindow, CardIsMadeAgainWhenTheRadiusChanges) {
    UseMap(1, 5000);
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) { config.Click(IDOK); });
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) { config.Click(IDOK); });
    Run([&](FakeHost& h) {
        h.Paint();
        const std::size_t cards = CardsRendered();
        ASSERT_GE(cards, 1u);
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));  // the same radius: the card stays
        h.Paint();
        EXPECT_EQ(CardsRendered(), cards);
        m_store.Set("Compas", "Rayon", "10000");
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        h.Paint();
        EXPECT_EQ(CardsRendered(), cards + 1);
    });
}

TEST_F(MapCardWindow, MalformedSettingsGiveThePicture) {
    for (const char* value : {"3", "-1", "carte"}) {
        m_store.Set("Compas", "Carte", value);
        Run([&](FakeHost&) { EXPECT_TRUE(Compass().All<PaintLog::LayerCreated>().empty()); });
        m_system = FakeDialogSystem();
    }
}

TEST_F(MapCardWindow, TakesEffectAtTheConfigurationsOkAndLeavesThePictureUnread) {
    // A picture that does not exist: the map does not need it, so it is not reported.
    m_store.Set("Compas", "Image", "/nonexistent/compass.emf");
    m_store.Set("Compas", "Carte", "1");
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) { config.Click(IDOK); });
    Run([&](FakeHost& h) {
        EXPECT_TRUE(m_system.Boxes().empty());
        const std::size_t cards = CardsRendered();
        ASSERT_GE(cards, 1u);
        // Back to the picture after an edit of the file and the dialog's OK.
        m_store.Set("Compas", "Carte", "0");
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        const std::size_t from = Compass().entries.size();
        h.Paint();
        // No map any more: the missing picture's place goes to the default
        // card, which has no sea.
        for (std::size_t i = from; i < Compass().entries.size(); ++i) {
            if (const auto* layer = std::get_if<PaintLog::LayerDrawn>(&Compass().entries[i])) {
                for (const PaintLog::Brush& b : layer->content->All<PaintLog::Brush>()) {
                    EXPECT_NE(b.brush.colour, kMapSea);
                }
            }
        }
        EXPECT_EQ(m_system.Boxes().size(), 1u);  // now the missing picture is reported
    });
}

}  // namespace
