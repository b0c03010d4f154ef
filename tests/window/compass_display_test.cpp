/*
 * Checks the compass through the list of drawing operations that a recording painter keeps,
 * instead of comparing pixels. A test types a heading to move the needle, then looks at the newest
 * needle line or at the kinds of the entries added since a noted log size. Picture settings and
 * box sizes must be in place before Run opens the window, and dialog answers before the click that
 * needs them. To recognise the default card, the fixture plays it into a log of its own and
 * compares the two sequences.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include "compass/compass_face.h"
#include "compass/compass_image.h"
#include "compass/emf.h"
#include "compass/emf_writer.h"
#include "platform/system_error_text.h"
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
        // The added 360 keeps the heading from going negative: relative 337 gives 359. Relative 90
        // gives 246.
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

    // Keeps the type of each operation, as its place in the variant, and drops positions and
    // colours. Two lists are equal when the same operations come in the same order.
    static std::vector<std::size_t> KindsOf(const PaintLog& log) {
        std::vector<std::size_t> kinds;
        for (const auto& e : log.entries) {
            kinds.push_back(e.index());
        }
        return kinds;
    }

    // Whether a layer holds the default card, as playing it on the box draws it.
    static bool IsDefaultCard(const PaintLog::LayerDrawn& layer) {
        // The expected card is recorded anew at the layer's own size, and the painter goes out of
        // scope before its log is read.
        PaintLog log;
        {
            RecordingPainter painter(layer.size, log);
            CompassImage card(ParseEnhMetaFile(DefaultCompassCard()));
            card.Draw(painter);
        }
        const auto drawn = log.All<PaintLog::LayerDrawn>();
        // Both must hold something: two lists without entries would compare as equal.
        return !drawn.empty() && !layer.content->entries.empty() &&
               KindsOf(*drawn.back().content) == KindsOf(*layer.content);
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
        // The process number keeps test programs running side by side apart. Two calls in one
        // process give the same path.
        std::string path =
            ::testing::TempDir() + "orvalen_window_compass_" + std::to_string(getpid()) + ".emf";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

// The box measures 200 by 200 and the needle reaches 75 from the centre, three quarters of the
// half side. At 45 degrees, 75 × 0.7071 = 53.03 puts the tip at 153.03 and 46.97, expected as 153
// and 46: fractions are dropped, not rounded.
TEST_F(CompassDisplay, NeedleFollowsTheRelativeAzimuthOnASquareBox) {
    Run([&](FakeHost& h) {
        ExpectTips(h,
                   {{0, 100, 25}, {45, 153, 46}, {90, 175, 100}, {180, 100, 175}, {270, 25, 100}},
                   100, 100);
    });
}

// Each direction has its own radius, three quarters of half the side: 0.75 × 150.5 is about 113
// across, and 0.75 × 100.5 about 75 up and down.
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
        // Confirming the same heading again adds no needle, whereas Paint above drew one at an
        // unchanged angle.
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
        // The picture's layer exists since start-up, so this needle just draws it again. A
        // LayerCreated entry in the list below would mean that the picture is replayed for each
        // move.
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
        // With the file gone, reading it again must fail, which shows that OK does not keep the
        // loaded picture just because the path is the same.
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));
        // Noted after the click, so the list holds what this one Paint draws. The new card has no
        // layer yet, hence the LayerCreated entry.
        from = Compass().entries.size();
        h.Paint();
        // The default card, drawn by the program itself, takes its place.
        const std::vector<std::size_t> defaultCard = {
            Kind<PaintLog::Clear>(), Kind<PaintLog::LayerCreated>(), Kind<PaintLog::LayerDrawn>(),
            Kind<PaintLog::Pen>(), Kind<PaintLog::Line>()};
        EXPECT_EQ(KindsSince(from), defaultCard);
        EXPECT_TRUE(IsDefaultCard(Compass().All<PaintLog::LayerDrawn>().back()));
        // The window is shown: the warning comes at once.
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_EQ(m_system.Boxes()[0].caption, "Image compas");
        EXPECT_EQ(
            m_system.Boxes()[0].text.rfind("« " + path + " » : " + SystemErrorText(ENOENT), 0), 0u)
            << m_system.Boxes()[0].text;
    });
}

// A process environment variable for the length of a test.
class ScopedEnv {
  public:
    // The name's pointer is kept, not its text, so it must outlive the object, as string literals
    // do. The old value is copied before setenv, which may invalidate what getenv returned.
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        // An empty optional means that the variable didn't exist, which is not the same as an
        // empty value: it is removed instead of set.
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A relative name that is not in the current folder comes from the data
// folders; the setting keeps the name as given.
TEST_F(CompassDisplay, RelativeNameIsFoundInTheDataFolders) {
    const std::filesystem::path data =
        std::filesystem::path(::testing::TempDir()) / ("orvalen_data_" + std::to_string(getpid()));
    std::filesystem::create_directories(data / "share" / "orvalen");
    std::filesystem::rename(WritePicture(), data / "share" / "orvalen" / "card_in_data.emf");
    // This folder doesn't exist, so the search must go on to XDG_DATA_DIRS. There a relative entry
    // comes first, and the card is in the second.
    const ScopedEnv home("XDG_DATA_HOME", (data / "none").string());
    const ScopedEnv system("XDG_DATA_DIRS", "relative/ignored:" + (data / "share").string());
    m_store.Set("Compas", "Image", "card_in_data.emf");
    Run([&](FakeHost& h) {
        // A warning about the picture would come with the messages after the window shows. Pumping
        // them gives it the chance, so that the empty box list below means something.
        h.PumpMessages();
        EXPECT_FALSE(Compass().All<PaintLog::LayerDrawn>().empty());
    });
    EXPECT_TRUE(m_system.Boxes().empty());
    EXPECT_EQ(m_store.GetProfileString("Compas", "Image", ""), "card_in_data.emf");
    std::filesystem::remove_all(data);
}

struct UnreadableCase {
    const char* name;
    // A plain function, so the file is made when the test runs and not when the cases are
    // registered.
    std::string (*make)();  // the file's path
    std::string why;
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnreadablePicture : public CompassDisplay,
                          public ::testing::WithParamInterface<UnreadableCase> {};

// The box comes after the window shows, once per name, and says which file and why.
TEST_P(UnreadablePicture, IsReportedOnceAfterTheWindowShows) {
    const std::string path = GetParam().make();
    m_store.Set("Compas", "Image", path);
    m_system.QueueScript(IDD_CONFIG_DIALOG, [](FakeHost& config) { config.Click(IDOK); });
    Run([&](FakeHost& h) {
        // Still empty here: the warning waits for a message and comes with the next PumpMessages.
        EXPECT_TRUE(m_system.Boxes().empty());
        h.PumpMessages();
        ASSERT_EQ(m_system.Boxes().size(), 1u);
        const BoxRecord& box = m_system.Boxes()[0];
        EXPECT_EQ(box.caption, "Image compas");
        EXPECT_EQ(box.dialog, IDD_STATION_DIALOG);
        EXPECT_EQ(box.text.rfind("« " + path + " » : " + GetParam().why + ".", 0), 0u) << box.text;
        ASSERT_TRUE(h.Click(IDC_CONFIG_BUTTON));  // read again: no second box
        h.PumpMessages();
        EXPECT_EQ(m_system.Boxes().size(), 1u);
        EXPECT_NE(box.text.find("Le compas affiche sa rose par défaut."), std::string::npos);
        // Not a bare needle: the default card's ticks and letters.
        ASSERT_FALSE(Compass().All<PaintLog::LayerDrawn>().empty());
        EXPECT_TRUE(IsDefaultCard(Compass().All<PaintLog::LayerDrawn>().back()));
    });
}

// The cases fail at different points: no such file, a file that opens but isn't a picture, and a
// folder, which can be opened but not read as data. The first and last give the system's error
// text, the middle one the program's own.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadablePicture,
    ::testing::Values(
        UnreadableCase{"Missing", [] { return ::testing::TempDir() + "orvalen_no_such_card.emf"; },
                       SystemErrorText(ENOENT)},
        UnreadableCase{"NotAnEmf",
                       [] {
                           std::string path = ::testing::TempDir() + "orvalen_text_" +
                                              std::to_string(getpid()) + ".emf";
                           std::ofstream(path) << "not a picture\n";
                           return path;
                       },
                       "fichier EMF illisible"},
        UnreadableCase{"Folder", [] { return ::testing::TempDir(); }, SystemErrorText(EISDIR)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompassDisplay, MinimisedWindowPaintsNoCompassAndRedrawsWhenRestored) {
    Run([&](FakeHost& h) {
        const std::size_t drawn = Needles().size();
        h.Minimise();
        h.Paint();
        EXPECT_EQ(Needles().size(), drawn);
        h.Restore();
        // Restoring draws once by itself, without a call to Paint.
        EXPECT_EQ(Needles().size(), drawn + 1);
    });
}

}  // namespace
