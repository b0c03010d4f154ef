/*
 * Checks that settings read from an ini file fall back to their defaults when they should, that
 * missing entries are added without touching present ones, and which GPS speeds are accepted. Each
 * fixture test puts raw text into its own temporary file, opens an IniProfileStore on it and
 * compares what ReadSetting returns or what WriteMissingSettings leaves behind. The settings are
 * constants declared here, so the cases do not hang on the program's own tables.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/linux/ini_profile_store.h"
#include "resources/resource_ids.h"

using namespace orvalen;

namespace {

// The extra check of kEven: a value can lie within the range and still be refused.
bool OnlyEven(int value) {
    return value % 2 == 0;
}

constexpr IntSetting kSpeed{"GPS", "Vitesse", 5, 0, 999};
constexpr IntSetting kEven{"GPS", "Pair", 4, 0, 100, &OnlyEven};
constexpr TextSetting kAddress{"Net", "Adresse", "127.0.0.1"};
// Unlike the others it names a control: 7 then reads as 7 although the maximum is 4, and
// WriteMissingSettings is expected to leave Port out.
constexpr IntSetting kShown{.section = "GPS",
                            .entry = "Port",
                            .defaultValue = 1,
                            .minValue = 0,
                            .maxValue = 4,
                            .control = IDC_GPS_PORT,
                            .written = Written::Always};

class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name keeps the tests of this fixture apart when they run as parallel processes.
        // A name can come up again, so what an aborted run left is cleared first.
        m_dir = std::filesystem::temp_directory_path() /
                ("orvalen-settings-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_file = m_dir / "orvalen.ini";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is written out before a store reads it.
    void Write(const std::string& text) { std::ofstream(m_file) << text; }
    std::string Read() const {
        std::ifstream in(m_file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path m_dir, m_file;
};

TEST_F(SettingsTest, MalformedOrOutOfRangeValuesReadAsTheDefault) {
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {{"12", 12}, {"0", 0},   {"999", 999},  {"1000", 5},
                 {"-1", 5},  {"abc", 5}, {"\"12\"", 5}, {"", 5}};
    for (const Case& c : cases) {
        Write(std::string("[GPS]\nVitesse=") + c.stored + "\n");
        IniProfileStore store(m_file);
        EXPECT_EQ(ReadSetting(store, kSpeed), c.expected) << c.stored;
    }
    Write("[GPS]\nPair=7\n");
    IniProfileStore store(m_file);
    // 7 lies within 0 to 100 but is odd, so the default 4 comes back.
    EXPECT_EQ(ReadSetting(store, kEven), 4);
    EXPECT_EQ(ReadSetting(store, kAddress), "127.0.0.1");
}

// A control shows what the file holds, its own check refusing it at OK; only
// what holds no integer reads as the default.
TEST_F(SettingsTest, AShownSettingKeepsAnOutOfRangeValue) {
    const struct {
        const char* stored;
        int expected;
    } cases[] = {{"3", 3}, {"7", 7}, {"-1", -1}, {"abc", 1}, {"", 1}};
    for (const auto& c : cases) {
        Write(std::string("[GPS]\nPort=") + c.stored + "\n");
        IniProfileStore store(m_file);
        EXPECT_EQ(ReadSetting(store, kShown), c.expected) << c.stored;
    }
}

TEST_F(SettingsTest, OnlyMissingEntriesAreWrittenAndHandEditsSurvive) {
    Write("[GPS]\nVitesse=oops\n");
    IniProfileStore store(m_file);
    const IntSetting ints[] = {kSpeed, kEven, kShown};
    const TextSetting texts[] = {kAddress};
    ASSERT_TRUE(WriteMissingSettings(store, ints, texts));
    const std::string text = Read();
    // A malformed value is still present, so it does not count as missing.
    EXPECT_NE(text.find("Vitesse=oops"), std::string::npos) << text;
    EXPECT_NE(text.find("Pair=4"), std::string::npos) << text;
    EXPECT_NE(text.find("Adresse=127.0.0.1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Port="), std::string::npos) << "written by its dialog only: " << text;
    // A hand edit made after the start is not undone by the end's write.
    Write("[GPS]\nVitesse=999\nPair=8\n[Net]\nAdresse=239.255.0.1\n");
    // The store was opened before this edit and must go by the file as it now is: Pair stays 8,
    // not the 4 written earlier.
    ASSERT_TRUE(WriteMissingSettings(store, ints, texts));
    EXPECT_EQ(Read(), "[GPS]\nVitesse=999\nPair=8\n[Net]\nAdresse=239.255.0.1\n");
}

TEST(GpsBaudSetting, OnlyTheListedSpeedsOrZero) {
    const struct {
        int stored;
        bool accepted;
    } cases[] = {{0, true},     {4800, true},   {9600, true},  {19200, true},  {38400, true},
                 {57600, true}, {115200, true}, {1200, false}, {14400, false}, {-9600, false}};
    // 14400 lies between two accepted speeds and is refused: the check goes by list, not by range.
    for (const auto& c : cases) {
        EXPECT_EQ(IsGpsBaud(c.stored), c.accepted) << c.stored;
    }
}

}  // namespace
