// The map in a window of its own on the fake host: opened by its button or a
// double click on the compass, resized, full screen, closed and opened again,
// its place saved at the end and restored at the next run.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "map/map_card.h"
#include "tests/window/pump_until.h"
#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

class MapWindowTest : public StationWindow {
  protected:
    FakeCanvasWindow& Canvas() {
        FakeCanvasWindow* canvas = m_system.OpenCanvas();
        EXPECT_NE(canvas, nullptr);
        return *canvas;
    }
    PaintLog& Log() { return m_system.CanvasLog(); }

    // What the last paint drew, from its Clear on.
    template <typename T>
    std::vector<T> LastPaint() {
        std::vector<T> found;
        for (const PaintLog::Entry& e : Log().entries) {
            if (std::holds_alternative<PaintLog::Clear>(e)) {
                found.clear();
            } else if (const T* t = std::get_if<T>(&e)) {
                found.push_back(*t);
            }
        }
        return found;
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const PaintLog::Text& t : LastPaint<PaintLog::Text>()) {
            texts.push_back(t.run.text);
        }
        return texts;
    }

    // Degrees clockwise from up of a line's far end seen from its start.
    static double Direction(const PaintLog::Line& l) {
        const double d = std::atan2(l.x2 - l.x1, l.y1 - l.y2) * 180 / std::numbers::pi;
        return d < 0 ? d + 360 : d;
    }
};

TEST_F(MapWindowTest, OpensAtTheSavedPlaceShowsTheMapAndSavesWhereItWas) {
    m_store.Set("Carte", "Largeur", "900");
    m_store.Set("Carte", "Hauteur", "500");
    m_store.Set("Carte", "X", "10");
    m_store.Set("Carte", "Y", "20");
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        EXPECT_EQ(m_system.OpenCanvas(), nullptr);
        ASSERT_TRUE(h.Click(IDC_MAP_BUTTON));
        ASSERT_EQ(m_system.CanvasOpenings().size(), 1u);
        EXPECT_EQ(m_system.CanvasOpenings()[0],
                  (CanvasGeometry{{900, 500}, ScreenPoint{10, 20}, false}));
        EXPECT_EQ(Canvas().Title(), "Carte");
        Canvas().Paint();
        // The card square in the window, the labels of both stations.
        EXPECT_EQ(LastPaint<PaintLog::LayerCreated>().back().size, (PixelSize{500, 500}));
        const std::vector<std::string> texts = Texts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), "JN18AP"), texts.end());
        EXPECT_NE(std::find(texts.begin(), texts.end(), "PM95UQ"), texts.end());
        const std::string detail =
            h.GetText(IDC_DISTANCE) + " km, " + h.GetText(IDC_TRUE_AZIMUTH) + "°";
        EXPECT_NE(std::find(texts.begin(), texts.end(), detail), texts.end()) << detail;

        // Resized and full screen: the card follows the window.
        Canvas().Resize({1200, 800});
        EXPECT_EQ(LastPaint<PaintLog::LayerCreated>().back().size, (PixelSize{800, 800}));
        Canvas().PressF11();
        EXPECT_TRUE(Canvas().Geometry().fullScreen);
        EXPECT_EQ(LastPaint<PaintLog::LayerCreated>().back().size, (PixelSize{1080, 1080}));

        // Closed by the user, the main window goes on; opened again as it was.
        Canvas().Close();
        EXPECT_EQ(m_system.OpenCanvas(), nullptr);
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "JN08WV"));
        h.Enter();
        EXPECT_EQ(h.GetText(IDC_DISTANCE), "30,3");
        ASSERT_TRUE(h.DoubleClick(IDC_COMPASS_BOX));
        ASSERT_EQ(m_system.CanvasOpenings().size(), 2u);
        EXPECT_EQ(m_system.CanvasOpenings()[1],
                  (CanvasGeometry{{1200, 800}, ScreenPoint{10, 20}, true}));
        // A second click brings it to the front instead of opening another.
        ASSERT_TRUE(h.Click(IDC_MAP_BUTTON));
        EXPECT_EQ(m_system.CanvasOpenings().size(), 2u);
        EXPECT_EQ(Canvas().Raised(), 1);
    });
    // The main window's end closes it and saves its place.
    EXPECT_EQ(m_system.OpenCanvas(), nullptr);
    EXPECT_EQ(m_store.GetProfileInt("Carte", "Largeur", 0), 1200);
    EXPECT_EQ(m_store.GetProfileInt("Carte", "Hauteur", 0), 800);
    EXPECT_EQ(m_store.GetProfileInt("Carte", "PleinEcran", 0), 1);
    EXPECT_EQ(m_store.GetProfileInt("Carte", "X", 0), 10);
    EXPECT_EQ(m_store.GetProfileInt("Carte", "Y", 0), 20);
}

TEST_F(MapWindowTest, MalformedOrUnplacedEntriesOpenAtTheDefaultSize) {
    m_store.Set("Carte", "Largeur", "12");
    m_store.Set("Carte", "Hauteur", "grand");
    m_store.Set("Carte", "PleinEcran", "2");
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        ASSERT_TRUE(h.Click(IDC_MAP_BUTTON));
        EXPECT_EQ(m_system.CanvasOpenings().back(), (CanvasGeometry{{700, 700}, {}, false}));
    });
}

// North up, the beam runs through the correspondent's dot whatever the
// heading, in the map's window and on the main window's north-up card.
TEST_F(MapWindowTest, NorthUpBeamIsAtTheTrueAzimuth) {
    m_store.Set("Compas", "Carte", "1");
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, "90"));
        h.Enter();
        const int trueAzimuth = std::stoi(h.GetText(IDC_TRUE_AZIMUTH));
        ASSERT_NE(std::stoi(h.GetText(IDC_RELATIVE_AZIMUTH)), trueAzimuth);
        ASSERT_TRUE(h.Click(IDC_MAP_BUTTON));
        Canvas().Paint();
        const std::vector<PaintLog::Line> beams = LastPaint<PaintLog::Line>();
        ASSERT_EQ(beams.size(), 1u);
        EXPECT_NEAR(std::remainder(Direction(beams[0]) - trueAzimuth, 360.0), 0, 1.0);
        const PaintLog::Line needle = Needles().back();
        EXPECT_NEAR(std::remainder(Direction(needle) - trueAzimuth, 360.0), 0, 1.0);
    });
}

TEST_F(MapWindowTest, NoMapForAStationWithoutAPosition) {
    Run("local=ZZ99ZZ dest=PM95UQ", [&](FakeHost& h) {
        // The refused locator keeps the focus; the compass opens the map too.
        ASSERT_TRUE(h.DoubleClick(IDC_COMPASS_BOX));
        Canvas().Paint();
        EXPECT_TRUE(LastPaint<PaintLog::LayerCreated>().empty());
        EXPECT_TRUE(Texts().empty());
    });
}

// In the program the cards are made off the window thread: the window shows
// each once its message says it is made, in the main window and in the map's.
TEST_F(MapWindowTest, CardsMadeOffTheWindowThreadShowWhenReady) {
    m_store.Set("Compas", "Carte", "1");
    m_mapCardsOffThread = true;
    Run("local=JN18AP dest=PM95UQ", [&](FakeHost& h) {
        ASSERT_TRUE(h.Click(IDC_MAP_BUTTON));
        EXPECT_TRUE(PumpUntil(h, [&] {
            Canvas().Paint();
            return !LastPaint<PaintLog::LayerDrawn>().empty() &&
                   !Compass().All<PaintLog::LayerDrawn>().empty();
        }));
    });
}

}  // namespace
