/*
 * Checks the order of the data folders and the file lookup that goes through them. The
 * parameterised test sets the environment and compares the whole list, while the lookup test lays
 * out a small folder tree in which the returned path tells which folder won. Environment changes
 * outlast a test, so each one sets both XDG variables itself before calling.
 */
#include "platform/data_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/build_info.h"

using namespace orvalen;

namespace {

struct FoldersCase {
    const char* name;
    const char* dataHome;  // nullptr: unset
    const char* dataDirs;
    std::vector<std::string> expected;  // before the install prefix's folder
};

class DataFoldersOrder : public ::testing::TestWithParam<FoldersCase> {};

TEST_P(DataFoldersOrder, FollowTheBaseDirectoryRules) {
    const FoldersCase& c = GetParam();
    // The default data home is built from HOME, so a fixed value makes the expected path known.
    setenv("HOME", "/home/op", 1);
    if (c.dataHome != nullptr) {
        setenv("XDG_DATA_HOME", c.dataHome, 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    setenv("XDG_DATA_DIRS", c.dataDirs, 1);
    std::vector<std::string> expected = c.expected;
    const std::string prefix = std::string(kInstallPrefixData) + "/orvalen";
    // A folder is listed once. If the build's prefix data folder is /usr/share, its entry may
    // already be expected and must keep its earlier place.
    if (std::find(expected.begin(), expected.end(), prefix) == expected.end()) {
        expected.push_back(prefix);
    }
    EXPECT_EQ(DataFolders(), expected);
}

// In the second case /opt/share/ loses its final slash, /data/me is dropped as a repeat of the
// data home and rel/share because it is relative. The case names become part of the test names, so
// they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Environments, DataFoldersOrder,
    ::testing::Values(FoldersCase{"Defaults",
                                  nullptr,
                                  "",
                                  {"/home/op/.local/share/orvalen", "/usr/local/share/orvalen",
                                   "/usr/share/orvalen"}},
                      FoldersCase{"GivenOnesInOrderEachOnce",
                                  "/data/me",
                                  "/opt/share/:/data/me:rel/share:/usr/share",
                                  {"/data/me/orvalen", "/opt/share/orvalen", "/usr/share/orvalen"}},
                      FoldersCase{"RelativeHomeFallsBackToTheDefault",
                                  "not/absolute",
                                  "/usr/share",
                                  {"/home/op/.local/share/orvalen", "/usr/share/orvalen"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindDataFile, CurrentFolderFirstThenTheDataFolders) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's files.
    const fs::path root =
        fs::path(::testing::TempDir()) / ("orvalen_find_data_" + std::to_string(getpid()));
    fs::create_directories(root / "first" / "orvalen");
    fs::create_directories(root / "second" / "orvalen");
    fs::create_directories(root / "here");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the lookup.
    std::ofstream(root / "second" / "orvalen" / "card.emf") << "x";
    std::ofstream(root / "second" / "orvalen" / "both.emf") << "x";
    std::ofstream(root / "first" / "orvalen" / "both.emf") << "x";
    std::ofstream(root / "here" / "local.emf") << "x";
    setenv("XDG_DATA_HOME", (root / "first").c_str(), 1);
    setenv("XDG_DATA_DIRS", (root / "second").c_str(), 1);
    const fs::path before = fs::current_path();
    fs::current_path(root / "here");

    EXPECT_EQ(FindDataFile("card.emf"), (root / "second" / "orvalen" / "card.emf").string());
    EXPECT_EQ(FindDataFile("both.emf"), (root / "first" / "orvalen" / "both.emf").string());
    EXPECT_EQ(FindDataFile("local.emf"), "local.emf");
    // A file found nowhere comes back under the name asked for, just like one in the current
    // folder, so the result alone does not tell the two apart.
    EXPECT_EQ(FindDataFile("nowhere.emf"), "nowhere.emf");
    EXPECT_EQ(FindDataFile("/abs/card.emf"), "/abs/card.emf");
    EXPECT_EQ(FindDataFile(""), "");

    // Leave the folder before deleting it, since the working directory lies inside the tree.
    fs::current_path(before);
    fs::remove_all(root);
}

}  // namespace
