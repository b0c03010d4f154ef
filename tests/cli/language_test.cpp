// orvalen-cli in French (the C locale) and in English: the same JSON, and
// each message in one language, as its translations say.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "resources/translations.h"
#include "tests/cli/run_cli.h"

namespace {

using cli_test::CliRun;

// Runs with only the locale variables given (and a home without settings).
CliRun RunIn(const std::vector<std::string>& args, std::vector<std::string> vars) {
    vars.push_back("HOME=" + testing::TempDir() + "orvalen_no_home");
    vars.push_back("XDG_CONFIG_HOME=" + testing::TempDir() + "orvalen_no_home");
    std::vector<char*> env;
    env.reserve(vars.size() + 1);
    for (std::string& v : vars) {
        env.push_back(v.data());
    }
    env.push_back(nullptr);
    return cli_test::RunCli(args, env.data());
}

std::regex PatternOf(std::string_view text) {
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    static const std::regex placeholder(R"(%[1-9])");
    const std::string escaped = std::regex_replace(std::string(text), special, R"(\$&)");
    return std::regex(std::regex_replace(escaped, placeholder, R"([\s\S]*)"));
}

// Whether a whole message line is one of the marked texts of that side
// (source or translation) whose two sides differ, with its values.
bool IsMarkedText(const std::string& line, bool english) {
    for (const orvalen::ShippedTranslation& t : orvalen::ShippedTranslations()) {
        for (const orvalen::TranslatedText& text : t.texts) {
            if (text.source == text.translation) {
                continue;
            }
            std::string side(english ? text.translation : text.source);
            if (!side.empty() && side.back() == '\n') {
                side.pop_back();
            }
            // Patterns of values alone ("orvalen-cli : %1") tell no language apart.
            const std::string words =
                std::regex_replace(side, std::regex(R"(orvalen-cli|%[1-9]|[^A-Za-z])"), "");
            if (words.size() >= 4 && std::regex_match(line, PatternOf(side))) {
                return true;
            }
        }
    }
    return false;
}

struct Case {
    std::vector<std::string> args;
    int status;
};

TEST(OrvalenCliLanguages, SameJsonAndEachMessageInItsLanguage) {
    const Case cases[] = {
        {{"bearing", "JN18AP", "JN08WV"}, 0},
        {{"decode", "JN18AP55"}, 0},
        {{"locate", "48.8566N", "2.3522E"}, 0},
        {{"encode", "48", "38", "45", "N", "2", "2", "30", "O"}, 0},
        {{"decode", "JN18A"}, 1},
        {{"bearing", "JN18AP"}, 2},
        {{"bearing", "JN18AP", "JN08WV", "--km", "--mi"}, 2},
        {{"bearing", "JN18AP", "JN08WV", "--heading"}, 2},
        {{"bearing", "JN18AP", "JN08WV", "--heading", "x"}, 2},
        {{"locate", "91N", "2E"}, 2},
        {{"nosuch"}, 2},
        {{"point", "JN18AP", "JN08WV", "--rotator", "hamlib:abc"}, 1},
        {{"park", "--rotator", "/dev/null"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const CliRun fr = RunIn(c.args, {"LC_ALL=C", "LANGUAGE=en"});
        const CliRun en = RunIn(c.args, {"LANG=en_US.UTF-8"});
        EXPECT_EQ(fr.status, c.status);
        EXPECT_EQ(en.status, c.status);
        EXPECT_EQ(fr.out, en.out);
        if (c.status == 0) {
            EXPECT_EQ(fr.err, "");
            EXPECT_EQ(en.err, "");
            continue;
        }
        EXPECT_NE(fr.err, en.err);
        // The first line is the message, after the program's name if it has it
        // (a system text may follow the rotator's).
        std::string frLine = fr.err.substr(0, fr.err.find('\n'));
        std::string enLine = en.err.substr(0, en.err.find('\n'));
        if (frLine.starts_with("orvalen-cli")) {
            EXPECT_TRUE(frLine.starts_with("orvalen-cli : ")) << frLine;
            EXPECT_TRUE(enLine.starts_with("orvalen-cli: ")) << enLine;
            frLine.erase(0, frLine.find(": ") + 2);
            enLine.erase(0, enLine.find(": ") + 2);
        }
        EXPECT_TRUE(IsMarkedText(frLine, false)) << frLine;
        EXPECT_FALSE(IsMarkedText(frLine, true)) << frLine;
        EXPECT_TRUE(IsMarkedText(enLine, true)) << enLine;
        EXPECT_FALSE(IsMarkedText(enLine, false)) << enLine;
    }
}

TEST(OrvalenCliLanguages, HelpInEachLanguage) {
    const CliRun fr = RunIn({"--help"}, {"LANG=fr_CA.UTF-8"});
    const CliRun en = RunIn({"--help"}, {"LANG=de_DE.UTF-8", "LANGUAGE=de:en"});
    EXPECT_EQ(fr.out.rfind("usage : orvalen-cli COMMANDE ARGUMENTS\n", 0), 0u) << fr.out;
    EXPECT_EQ(en.out.rfind("usage: orvalen-cli COMMAND ARGUMENTS\n", 0), 0u) << en.out;
    EXPECT_NE(fr.out.find("Les nombres sont écrits avec un point."), std::string::npos);
    EXPECT_NE(en.out.find("Numbers are written with a full stop."), std::string::npos);
    // Every command's synopsis line is in both, the explanations differ.
    for (const char* synopsis : {"  decode LOCATOR\n", "  sun STATION ", "  call CALLSIGN... "}) {
        EXPECT_NE(fr.out.find(synopsis), std::string::npos) << synopsis;
        EXPECT_NE(en.out.find(synopsis), std::string::npos) << synopsis;
    }
    EXPECT_EQ(en.out.find(" ou "), std::string::npos);
    EXPECT_EQ(fr.out.find(" the "), std::string::npos);
}

// [Config] Langue of the window's settings file speaks for orvalen-cli too,
// and the system's own text of an error number follows it where the system
// has it: here a French locale of the build's own.
TEST(OrvalenCliLanguages, TheSettingAndTheSystemsTextsFollowTheLanguage) {
    const std::string locales = ORVALEN_LOCPATH;
    if (locales.empty() || !std::filesystem::exists(locales + "/fr_FR.UTF-8")) {
        GTEST_SKIP() << "no French locale in the build";
    }
    const std::string config = testing::TempDir() + "orvalen_langue_" + std::to_string(getpid());
    std::filesystem::create_directories(config + "/orvalen");
    const auto run = [&](const char* langue) {
        std::ofstream(config + "/orvalen/orvalen.ini") << "[Config]\nLangue=" << langue << "\n";
        std::vector<std::string> vars{
            "LOCPATH=" + locales, "LC_ALL=fr_FR.UTF-8", "XDG_CONFIG_HOME=" + config,
            "LSAN_OPTIONS=print_suppressions=0:suppressions=" ORVALEN_LSAN_LOCPATH};
        std::vector<char*> env;
        env.reserve(vars.size() + 1);
        for (std::string& v : vars) {
            env.push_back(v.data());
        }
        env.push_back(nullptr);
        return cli_test::RunCli({"nmea", "/nonexistent/log.nmea"}, env.data()).err;
    };
    EXPECT_EQ(run("en"),
              "orvalen-cli: cannot read '/nonexistent/log.nmea': No such file or directory\n");
    EXPECT_EQ(run(""),
              "orvalen-cli : impossible de lire '/nonexistent/log.nmea' : Aucun fichier "
              "ou dossier de ce type\n");
    std::filesystem::remove_all(config);
}

}  // namespace
