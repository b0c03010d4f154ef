// The window in English on the test host, beside the same runs in French:
// typed numbers in each language's form, and no text of the other language
// in any control or box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "config/program_language.h"
#include "resources/translations.h"
#include "tests/window/station_window.h"

using namespace orvalen;

namespace {

const std::span<const TranslatedText> EnglishTexts() {
    for (const ShippedTranslation& t : ShippedTranslations()) {
        if (t.language == "en") {
            return t.texts;
        }
    }
    return {};
}

// A marked text as a pattern: its %1 … %9 stand for anything.
std::regex PatternOf(std::string_view text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex placeholder(R"(%[1-9])");
    const std::string escaped = std::regex_replace(std::string(text), special, R"(\$&)");
    return std::regex(std::regex_replace(escaped, placeholder, R"([\s\S]*)"));
}

// Patterns of one language's own wording: the texts whose translation differs.
struct Wording {
    std::vector<std::regex> french;
    std::vector<std::regex> english;
    std::vector<std::string> frenchNames;
};

const Wording& Words() {
    static const Wording w = [] {
        Wording words;
        for (const TranslatedText& t : EnglishTexts()) {
            words.english.push_back(PatternOf(t.translation));
            // Short or mostly placeholder texts tell no language apart.
            const std::string letters =
                std::regex_replace(std::string(t.source), std::regex(R"(%[1-9]|[^A-Za-z])"), "");
            if (t.source != t.translation && letters.size() >= 4) {
                words.french.push_back(PatternOf(t.source));
                words.frenchNames.emplace_back(t.source);
            }
        }
        return words;
    }();
    return w;
}

bool MatchesAny(const std::string& text, const std::vector<std::regex>& patterns) {
    for (const std::regex& p : patterns) {
        if (std::regex_match(text, p)) {
            return true;
        }
    }
    return false;
}

// A French text left in an English window: one of the marked French texts
// (with its values) that no English text accounts for.
bool IsFrenchLeftOver(const std::string& text) {
    return MatchesAny(text, Words().french) && !MatchesAny(text, Words().english);
}

// An English text in a French window: a translation that differs from its source.
bool IsEnglish(const std::string& text) {
    for (const TranslatedText& t : EnglishTexts()) {
        if (t.source != t.translation && text == t.translation) {
            return true;
        }
    }
    return false;
}

// Every text a window shows: controls, list items and the caption.
std::vector<std::string> ShownTexts(FakeHost& h) {
    std::vector<std::string> texts{h.Window().Layout().caption};
    const DialogTemplate& t = h.Window().Layout();
    for (std::size_t i = 0; i < t.controls.size(); ++i) {
        const int key = ControlKey(t, i);
        texts.push_back(h.GetText(key));
        if (t.controls[i].kind == ControlKind::ComboBox) {
            for (const std::string& item : h.OpenItemTexts(key)) {
                texts.push_back(item);
            }
        }
    }
    return texts;
}

class LanguageWindow : public StationWindow {
  protected:
    void TearDown() override { UseTextLookup({}); }

    // Opens every window and raises the boxes a user meets most: an unknown
    // command-line word, a missing picture, a value out of range, a refused
    // number and a refused locator. Returns what every window showed.
    std::vector<std::string> WalkEverything(const char* decimal, const char* badDecimal) {
        m_store.Set("Config", "Coord", "1");
        m_store.Set("Compas", "Image", "absent.emf");
        std::vector<std::string> shown;
        m_system.QueueScript(IDD_ABOUTBOX, [&](FakeHost& about) {
            const std::vector<std::string> t = ShownTexts(about);
            shown.insert(shown.end(), t.begin(), t.end());
            about.Enter();
        });
        m_system.QueueScript(IDD_CONFIG_DIALOG, [&](FakeHost& config) {
            EXPECT_TRUE(config.Choose(IDC_MOTOR_PORT, 1));
            EXPECT_TRUE(config.Click(IDC_STOP_OTHER));
            config.Type(IDC_STOP_AZIMUTH, "400");
            config.Click(IDOK);  // refused: out of range
            const std::vector<std::string> t = ShownTexts(config);
            shown.insert(shown.end(), t.begin(), t.end());
            config.Escape();
        });
        Run("inconnu", [&](FakeHost& h) {
            h.PumpMessages();
            EXPECT_TRUE(h.Type(IDC_LOCAL_LAT_DECIMAL, decimal));
            h.Tab();
            m_decimalShown = h.GetText(IDC_LOCAL_LAT_DECIMAL);
            m_distanceShown = h.GetText(IDC_DISTANCE);
            EXPECT_TRUE(h.Click(IDC_ABOUT_BUTTON));
            EXPECT_TRUE(h.Click(IDC_CONFIG_BUTTON));
            const std::vector<std::string> t = ShownTexts(h);
            shown.insert(shown.end(), t.begin(), t.end());
            EXPECT_TRUE(h.Type(IDC_LOCAL_LAT_DECIMAL, badDecimal));
            h.Tab();
            EXPECT_TRUE(h.Type(IDC_LOCAL_LAT_DECIMAL, decimal));
            EXPECT_TRUE(h.Type(IDC_CORR_LOCATOR, "JN03T"));  // JN0 alone is a callsign
            h.Tab();
        });
        for (const BoxRecord& box : m_system.Boxes()) {
            shown.push_back(box.caption);
            shown.push_back(box.text);
        }
        return shown;
    }

    std::string m_decimalShown;
    std::string m_distanceShown;
};

TEST_F(LanguageWindow, EnglishReadsTheFullStopRefusesTheCommaAndSpeaksEnglishOnly) {
    UseTextLookup(BuiltInTextLookup("en"));
    const std::vector<std::string> shown = WalkEverything("48.5", "48,5");
    EXPECT_EQ(m_decimalShown, "48.50000");
    EXPECT_EQ(m_distanceShown, "45.7");
    const auto refused =
        std::find_if(m_system.Boxes().begin(), m_system.Boxes().end(),
                     [](const BoxRecord& b) { return b.text == "Please enter a number."; });
    EXPECT_NE(refused, m_system.Boxes().end());
    EXPECT_EQ(m_system.Boxes().size(), 5u);
    for (const std::string& text : shown) {
        EXPECT_FALSE(IsFrenchLeftOver(text)) << "French in the English window: " << text;
    }
    for (const std::string_view text : {"Compass", "L&ocal:", "W", "Rotator control", "&Cancel"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    }
}

TEST_F(LanguageWindow, TheLocatorsCharacterAtFaultInEnglish) {
    UseTextLookup(BuiltInTextLookup("en"));
    Run("", [&](FakeHost& h) {
        ASSERT_TRUE(h.Type(IDC_CORR_LOCATOR, "ZZ99ZZ"));
        h.Tab();
    });
    ASSERT_EQ(m_system.Boxes().size(), 1u);
    EXPECT_EQ(m_system.Boxes()[0].text,
              "The QRA must have the form AANN, AANNAA, AANNAANN or AANNAANNAA\nCharacter 1 “Z”: "
              "letter from A to S expected");
}

TEST_F(LanguageWindow, FrenchIsAsBeforeWithTheCommaAndNoEnglish) {
    const std::vector<std::string> shown = WalkEverything("48,5", "48.5");
    EXPECT_EQ(m_decimalShown, "48,50000");
    EXPECT_EQ(m_distanceShown, "45,7");
    const auto refused =
        std::find_if(m_system.Boxes().begin(), m_system.Boxes().end(),
                     [](const BoxRecord& b) { return b.text == "Veuillez entrer un nombre."; });
    EXPECT_NE(refused, m_system.Boxes().end());
    EXPECT_EQ(m_system.Boxes().size(), 5u);
    for (const std::string& text : shown) {
        EXPECT_FALSE(IsEnglish(text)) << "English in the French window: " << text;
    }
    for (const std::string_view text : {"Compas", "L&ocal :", "O", "Commande moteur", "&Annuler"}) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), text), shown.end()) << text;
    }
}

// The boxes raised at start: an unreadable settings file and an address that
// would let any host steer.
TEST_F(LanguageWindow, TheStartUpBoxesSpeakEnglishToo) {
    UseTextLookup(BuiltInTextLookup("en"));
    m_store.RefuseAtStart(EFBIG);
    m_store.Set("WSJT", "Port", "2237");
    m_store.Set("WSJT", "Adresse", "0.0.0.0");
    Run([](FakeHost& h) { h.PumpMessages(); });
    ASSERT_EQ(m_system.Boxes().size(), 2u);
    EXPECT_EQ(m_system.Boxes()[0].caption, "Unreadable settings");
    EXPECT_NE(m_system.Boxes()[0].text.find("it is over 1 MiB"), std::string::npos);
    EXPECT_EQ(m_system.Boxes()[1].caption, "Following WSJT-X");
    for (const BoxRecord& box : m_system.Boxes()) {
        EXPECT_FALSE(IsFrenchLeftOver(box.text)) << box.text;
    }
}

// The default card has a W twin for English, read only when it lies beside
// the default card; a picture of the user's own is read as named. A twin that
// is no picture shows which file was read: its warning names it.
TEST_F(LanguageWindow, EnglishReadsTheDefaultCardsTwinWithWOnlyBesideIt) {
    namespace fs = std::filesystem;
    const fs::path base =
        fs::path(testing::TempDir()) / ("orvalen_cards_" + std::to_string(getpid()));
    fs::create_directories(base / "data/orvalen");
    fs::create_directories(base / "own");
    fs::copy_file(ORVALEN_DEFAULT_CARD, base / "data/orvalen/mobile.emf");
    std::ofstream(base / "data/orvalen/mobile_w.emf") << "no picture";
    fs::copy_file(ORVALEN_DEFAULT_CARD, base / "own/mobile.emf");
    const char* before = std::getenv("XDG_DATA_HOME");
    const std::string saved = before != nullptr ? before : "";
    setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    const fs::path cwd = fs::current_path();
    const auto warnings = [&](const fs::path& folder) {
        fs::current_path(folder);
        m_system.ClearBoxes();
        m_store.Set("Compas", "Image", "mobile.emf");
        Run([](FakeHost& h) { h.PumpMessages(); });
        std::vector<std::string> texts;
        for (const BoxRecord& box : m_system.Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    };
    UseTextLookup(BuiltInTextLookup("en"));
    const std::vector<std::string> installed = warnings(base);
    ASSERT_EQ(installed.size(), 1u);
    EXPECT_NE(installed[0].find("mobile_w.emf"), std::string::npos) << installed[0];
    EXPECT_TRUE(warnings(base / "own").empty());  // the user's own mobile.emf
    UseTextLookup({});
    EXPECT_TRUE(warnings(base).empty());  // French: the card with O
    fs::current_path(cwd);
    if (before != nullptr) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    fs::remove_all(base);
}

}  // namespace
