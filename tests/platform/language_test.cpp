/*
 * Checks how the program picks its language, fills text patterns, translates source texts and
 * writes or reads decimal numbers. ChooseLanguage and FillText are called with plain values and
 * need no set-up. Translation and the decimal separator are process-wide settings, independent of
 * each other: SetTextLookup installs the lookup, and the separator that it supplies takes effect
 * once it is passed to SetDecimalSeparator. The fixture resets both after each of its tests.
 */
#include "platform/language.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/number_text.h"
#include "platform/translation.h"

namespace orvalen {
namespace {

constexpr std::array<std::string_view, 2> kShipped{"fr", "en"};

struct LanguageCase {
    const char* name;
    LocaleEnvironment env;
    const char* setting;
    const char* expected;
};

TEST(ChooseLanguage, FollowsTheSettingElseTheSystemAsGettextDoes) {
    // Fields of env not named in a row keep their defaults. LC_ALL goes before LC_MESSAGES and
    // LANG, and LANGUAGE counts when the locale so found is not C. No locale or C gives fr, while
    // de_DE, which is not shipped, gives en. A setting must match exactly: "EN " is ignored.
    const LanguageCase cases[] = {
        {"nothing set", {}, "", "fr"},
        {"French of Canada", {.lang = "fr_CA.UTF-8"}, "", "fr"},
        {"English first in LANGUAGE", {.lang = "de_DE.UTF-8", .language = "en:fr"}, "", "en"},
        {"LANGUAGE skips what is not shipped",
         {.lang = "de_DE.UTF-8", .language = "de:fr"},
         "",
         "fr"},
        {"C locale ignores LANGUAGE", {.lang = "C", .language = "en"}, "", "fr"},
        {"LC_ALL=C wins over LANG", {.lcAll = "C", .lang = "en_US.UTF-8"}, "", "fr"},
        {"POSIX", {.lang = "POSIX"}, "", "fr"},
        {"a language not shipped falls back", {.lang = "de_DE.UTF-8"}, "", "en"},
        {"LC_MESSAGES before LANG", {.lcMessages = "en_GB.UTF-8", .lang = "fr_FR.UTF-8"}, "", "en"},
        {"LC_ALL before LC_MESSAGES", {.lcAll = "fr_BE", .lcMessages = "en_GB.UTF-8"}, "", "fr"},
        {"an empty LC_ALL is unset", {.lcAll = "", .lang = "en_US.UTF-8"}, "", "en"},
        {"a LANGUAGE entry with a region", {.lang = "de_DE", .language = "pt_BR:en_GB"}, "", "en"},
        {"an empty LANGUAGE entry", {.lang = "de_DE", .language = "::fr"}, "", "fr"},
        {"English locale", {.lang = "en_US.UTF-8"}, "", "en"},
        {"Langue=en in a French locale", {.lang = "fr_FR.UTF-8"}, "en", "en"},
        {"Langue=fr in an English locale", {.lang = "en_US.UTF-8"}, "fr", "fr"},
        {"Langue=en in the C locale", {.lcAll = "C"}, "en", "en"},
        {"Langue not shipped follows the system", {.lang = "en_US.UTF-8"}, "de", "en"},
        {"Langue malformed follows the system", {.lang = "fr_FR.UTF-8"}, "EN ", "fr"},
    };
    for (const LanguageCase& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.setting, c.env, kShipped), c.expected) << c.name;
    }
}

TEST(FillText, PutsArgumentsWhereThePatternSays) {
    EXPECT_EQ(FillText("entre %1 et %2.", {"-90", "90"}), "entre -90 et 90.");
    EXPECT_EQ(FillText("%2 before %1", {"a", "b"}), "b before a");
    // One argument is given, so %1 is filled and %3 has nothing to put there; %% becomes a single
    // percent sign.
    EXPECT_EQ(FillText("100%% of %1, %3 stays, trailing %", {"x"}),
              "100% of x, %3 stays, trailing %");
}

// The lookup is process-wide: each test puts back the source texts.
class TextLookupTest : public ::testing::Test {
  protected:
    void TearDown() override {
        SetTextLookup({});
        SetDecimalSeparator(',');
    }
};

TEST_F(TextLookupTest, UnknownAndEmptyTranslationsShowTheSource) {
    EXPECT_EQ(Translate("Ctx", "Aucun"), "Aucun");
    SetTextLookup(
        [](std::string_view context, std::string_view source) -> std::optional<std::string> {
            if (context == "Ctx" && source == "Aucun") {
                return "None";
            }
            // An empty result counts as no translation, just as nullopt does, so a blank entry
            // cannot blank out a text.
            if (source == "Vide") {
                return "";
            }
            return std::nullopt;
        });
    EXPECT_EQ(Translate("Ctx", "Aucun"), "None");
    EXPECT_EQ(Translate("Other", "Aucun"), "Aucun");
    EXPECT_EQ(Translate("Ctx", "Vide"), "Vide");
}

TEST_F(TextLookupTest, TheLanguagesSeparatorIsUsedForShownAndTypedNumbers) {
    ASSERT_EQ(DecimalSeparatorOfLanguage(), ',');
    EXPECT_EQ(FormatGeneral15(48.5), "48,5");
    SetTextLookup(
        [](std::string_view context, std::string_view source) -> std::optional<std::string> {
            return context == "NumberText" && source == "," ? std::optional<std::string>(".")
                                                            : std::nullopt;
        });
    SetDecimalSeparator(DecimalSeparatorOfLanguage());
    EXPECT_EQ(FormatGeneral15(48.5), "48.5");
    // 2.25 is exact in binary, so one decimal is a true tie and goes to the even digit: -2.2, not
    // -2.3.
    EXPECT_EQ(FormatFixedComma(-2.25, 1), "-2.2");
    EXPECT_EQ(ParseDecimalComma(" 48.5 "), 48.5);
    EXPECT_EQ(ParseDecimalComma("1.5e2"), 150.0);
    // With the point in force a comma is not accepted as well, so 48,5 fails instead of being cut
    // to 48.
    EXPECT_FALSE(ParseDecimalComma("48,5"));
    EXPECT_FALSE(ParseDecimalComma("48.5.1"));
}

}  // namespace
}  // namespace orvalen
