#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include "compass/emf_writer.h"
#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

struct TipCase {
    int relative;
    int x, y;
};

class CompassDisplay : public StationWindow {
  protected:
    // Sets the heading so that the start-up pair (true azimuth 336) gives
    // this relative azimuth, and confirms it with Enter.
    static void PointNeedleTo(FakeHost& h, int relative) {
        ASSERT_TRUE(h.Type(IDC_MOBILE_AZIMUTH, std::to_string((336 - relative + 360) % 360)));
        h.Enter();
        ASSERT_EQ(h.GetText(IDC_RELATIVE_AZIMUTH), std::to_string(relative));
    }

    void ExpectTips(FakeHost& h, std::initializer_list<TipCase> cases, int cx, int cy) {
        for (const TipCase& c : cases) {
            SCOPED_TRACE(c.relative);
            PointNeedleTo(h, c.relative);
            ASSERT_FALSE(Needles().empty());
            const PaintLog::Line line = Needles().back();
            EXPECT_EQ(line.x1, cx);
            EXPECT_EQ(line.y1, cy);
            EXPECT_EQ(line.x2, c.x);
            EXPECT_EQ(line.y2, c.y);
            EXPECT_EQ(line.pen.colour, (Rgb{0, 0, 0}));
            EXPECT_EQ(line.pen.width, 10.0);
        }
    }

    // The kinds of the entries drawn since `from`.
    std::vector<std::size_t> KindsSince(std::size_t from) {
        std::vector<std::size_t> kinds;
        for (std::size_t i = from; i < Compass().entries.size(); ++i) {
            kinds.push_back(Compass().entries[i].index());
        }
        return kinds;
    }

    template <class T>
    static std::size_t Kind() {
        return PaintLog::Entry(T{}).index();
    }

    // A small compass card file: a circle and a north mark.
    std::string WritePicture() {
        EmfWriter writer({.bounds = {0, 0, 99, 99}, .frame = {0, 0, 2000, 2000}});
        writer.Ellipse({5, 5, 95, 95}).MoveTo(50, 5).LineTo(50, 20);
        const std::vector<std::uint8_t> bytes = writer.Finish();
        const std::string path = ::testing::TempDir() + "orvalen_window_compass.emf";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(CompassDisplay, NeedleFollowsTheRelativeAzimuthOnASquareBox) {
    Run([&](FakeHost& h) {
        ExpectTips(h,
                   {{0, 100, 25}, {45, 153, 46}, {90, 175, 100}, {180, 100, 175}, {270, 25, 100}},
                   100, 100);
    });
}

TEST_F(CompassDisplay, NeedleTipFollowsAnEllipseOnABoxThatIsNotSquare) {
    m_system.SetClientSize(IDC_COMPASS_BOX, {301, 201});
    Run([&](FakeHost& h) {
        ExpectTips(h, {{0, 150, 25}, {90, 263, 100}, {180, 150, 175}}, 150, 100);
    });
}

TEST_F(CompassDisplay, UnforcedDrawsOnlyWhenTheAngleChanged) {
    Run([&](FakeHost& h) {
        // Both start-up decodings drew (the first angle always differs from
        // the initial one), then the first painting, forced.
        EXPECT_EQ(Needles().size(), 3u);
        PointNeedleTo(h, 336);  // the heading stays 0: same angle
        EXPECT_EQ(Needles().size(), 3u);
        h.Paint();
        EXPECT_EQ(Needles().size(), 4u);
        PointNeedleTo(h, 90);
        EXPECT_EQ(Needles().size(), 5u);
        h.Enter();
        EXPECT_EQ(Needles().size(), 5u);
    });
}

TEST_F(CompassDisplay, EachNeedleReplacesThePreviousOne) {
    Run([&](FakeHost& h) {
        const std::size_t from = Compass().entries.size();
        const std::size_t updates = h.UpdateNowCalls().size();
        PointNeedleTo(h, 90);
        const std::vector<std::size_t> drawn = {Kind<PaintLog::Clear>(), Kind<PaintLog::Pen>(),
                                                Kind<PaintLog::Line>()};
        EXPECT_EQ(KindsSince(from), drawn);
        EXPECT_EQ(Compass().All<PaintLog::Clear>().back().colour, (Rgb{240, 240, 240}));
        ASSERT_EQ(h.UpdateNowCalls().size(), updates + 1);
        EXPECT_EQ(h.UpdateNowCalls().back(), IDC_COMPASS_BOX);
    });
}

TEST_F(CompassDisplay, PictureIsPlayedUnderEachNeedleAndReloadedAfterConfiguration) {
    const std::string path = WritePicture();
    m_store.Set("Compas", "Image", path);
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) { config.Click(IDOK); });
    Run([&](FakeHost& h) {
        std::size_t from = Compass().entries.size();
        PointNeedleTo(h, 90);
        // Cleared first: a picture may leave parts of the box bare.
        const std::vector<std::size_t> withPicture = {
            Kind<PaintLog::Clear>(), Kind<PaintLog::LayerDrawn>(), Kind<PaintLog::Pen>(),
            Kind<PaintLog::Line>()};
        EXPECT_EQ(KindsSince(from), withPicture);
        const PaintLog::LayerDrawn layer = Compass().All<PaintLog::LayerDrawn>().back();
        EXPECT_EQ(layer.size, (PixelSize{200, 200}));
        EXPECT_FALSE(layer.content->entries.empty());

        // The file is read again at the configuration's OK, path unchanged.
        std::filesystem::remove(path);
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        from = Compass().entries.size();
        h.Paint();
        const std::vector<std::size_t> withoutPicture = {
            Kind<PaintLog::Clear>(), Kind<PaintLog::Pen>(), Kind<PaintLog::Line>()};
        EXPECT_EQ(KindsSince(from), withoutPicture);
    });
    EXPECT_TRUE(m_system.Boxes().empty());
}

TEST_F(CompassDisplay, MinimisedWindowPaintsNoCompassAndRedrawsWhenRestored) {
    Run([&](FakeHost& h) {
        const std::size_t drawn = Needles().size();
        h.Minimise();
        h.Paint();
        EXPECT_EQ(Needles().size(), drawn);
        h.Restore();
        EXPECT_EQ(Needles().size(), drawn + 1);
    });
}

}  // namespace
