/*
 * Checks settings kept in an INI file against real files in a temporary directory. Reading
 * replaces a bad or missing value with the default but leaves the file alone, while the filling
 * step adds only entries that aren't there. The last test needs no file and checks which baud
 * rates are accepted.
 */
#include "config/hidden_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/linux/ini_profile_store.h"

using namespace orvalen;

namespace {

// A range can't express this rule, so it is passed as the optional extra check of a setting.
bool OnlyEven(int value) {
    return value % 2 == 0;
}

// Section, entry, default, lowest and highest value, with both limits allowed.
constexpr HiddenIntSetting kSpeed{"GPS", "Vitesse", 5, 0, 999};
constexpr HiddenIntSetting kEven{"GPS", "Pair", 4, 0, 100, &OnlyEven};
constexpr HiddenTextSetting kAddress{"Net", "Adresse", "127.0.0.1"};

class HiddenSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test name in the path keeps tests of this fixture out of each other's directories.
        m_dir =
            std::filesystem::temp_directory_path() /
            ("orvalen-hidden-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, so each test starts without a
        // file.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        m_file = m_dir / "orvalen.ini";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a store reads it.
    void Write(const std::string& text) { std::ofstream(m_file) << text; }
    std::string Read() const {
        std::ifstream in(m_file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path m_dir, m_file;
};

TEST_F(HiddenSettingsTest, MalformedOrOutOfRangeValuesReadAsTheDefault) {
    struct Case {
        const char* stored;
        int expected;
    } cases[] = {{"12", 12}, {"0", 0},   {"999", 999},  {"1000", 5},
                 {"-1", 5},  {"abc", 5}, {"\"12\"", 5}, {"", 5}};
    for (const Case& c : cases) {
        Write(std::string("[GPS]\nVitesse=") + c.stored + "\n");
        // Opened after the write, one per case, so no value of the previous case can linger.
        IniProfileStore store(m_file);
        EXPECT_EQ(ReadHiddenSetting(store, kSpeed), c.expected) << c.stored;
    }
    Write("[GPS]\nPair=7\n");
    IniProfileStore store(m_file);
    // 7 lies within 0 to 100 but is odd, so the extra check refuses it and the default 4 is read.
    EXPECT_EQ(ReadHiddenSetting(store, kEven), 4);
    EXPECT_EQ(ReadHiddenSetting(store, kAddress), "127.0.0.1");
}

TEST_F(HiddenSettingsTest, OnlyMissingEntriesAreWrittenAndHandEditsSurvive) {
    Write("[GPS]\nVitesse=oops\n");
    IniProfileStore store(m_file);
    const HiddenIntSetting ints[] = {kSpeed, kEven};
    const HiddenTextSetting texts[] = {kAddress};
    ASSERT_TRUE(WriteMissingHiddenSettings(store, ints, texts));
    const std::string text = Read();
    // "oops" would read as 5, yet the entry exists, so it counts as present and stays as typed.
    EXPECT_NE(text.find("Vitesse=oops"), std::string::npos) << text;
    EXPECT_NE(text.find("Pair=4"), std::string::npos) << text;
    EXPECT_NE(text.find("Adresse=127.0.0.1"), std::string::npos) << text;
    // A hand edit made after the start is not undone by the end's write.
    Write("[GPS]\nVitesse=999\nPair=8\n[Net]\nAdresse=239.255.0.1\n");
    // The same store object is used again on purpose: it has to go by the file as it is now, not
    // by what it saw at the first call.
    ASSERT_TRUE(WriteMissingHiddenSettings(store, ints, texts));
    // Comparing the full text shows that nothing was reordered or reformatted either.
    EXPECT_EQ(Read(), "[GPS]\nVitesse=999\nPair=8\n[Net]\nAdresse=239.255.0.1\n");
}

TEST(GpsBaudSetting, OnlyTheListedSpeedsOrZero) {
    // 0 passes along with the listed rates. 1200 and 14400 are refused although they lie near or
    // between accepted ones, so this is a list and not a range.
    const struct {
        int stored;
        bool accepted;
    } cases[] = {{0, true},     {4800, true},   {9600, true},  {19200, true},  {38400, true},
                 {57600, true}, {115200, true}, {1200, false}, {14400, false}, {-9600, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsGpsBaud(c.stored), c.accepted) << c.stored;
    }
}

}  // namespace
