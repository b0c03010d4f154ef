// Every setting that no dialog shows has a row in the README's settings
// table, with the default the program writes: the file is the only place a
// user learns of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/hidden_settings.h"

namespace orvalen {
namespace {

using Row = std::vector<std::string>;

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

Row Cells(const std::string& line) {
    Row cells;
    std::stringstream in(line.substr(1));  // past the leading bar
    std::string cell;
    while (std::getline(in, cell, '|')) {
        cells.push_back(Trim(cell));
    }
    return cells;
}

// The rows of the table under "| section | entry ...", up to its first line
// that is no row: a row left further down does not show in the table.
std::vector<Row> SettingsTable() {
    std::ifstream readme(ORVALEN_README_PATH);
    std::vector<Row> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (!inTable) {
            inTable = line.starts_with("| section | entry |");
            continue;
        }
        if (!line.starts_with('|')) {
            break;
        }
        if (!line.starts_with("|---")) {
            rows.push_back(Cells(line));
        }
    }
    return rows;
}

const Row* Find(const std::vector<Row>& rows, std::string_view section, std::string_view entry) {
    for (const Row& row : rows) {
        if (row.size() >= 4 && row[0] == section && row[1] == entry) {
            return &row;
        }
    }
    return nullptr;
}

TEST(ReadmeSettingsTable, ListsEveryHiddenSettingWithItsDefault) {
    const std::vector<Row> rows = SettingsTable();
    ASSERT_FALSE(rows.empty()) << "no settings table in " << ORVALEN_README_PATH;
    for (const HiddenIntSetting& s : kHiddenIntSettings) {
        const Row* row = Find(rows, s.section, s.entry);
        ASSERT_NE(row, nullptr) << s.section << " " << s.entry << " is not in the table";
        EXPECT_EQ(row->back(), std::to_string(s.defaultValue)) << s.section << " " << s.entry;
    }
    for (const HiddenTextSetting& s : kHiddenTextSettings) {
        const Row* row = Find(rows, s.section, s.entry);
        ASSERT_NE(row, nullptr) << s.section << " " << s.entry << " is not in the table";
        EXPECT_EQ(row->back(), s.defaultValue.empty() ? "(empty)" : std::string(s.defaultValue))
            << s.section << " " << s.entry;
    }
}

}  // namespace
}  // namespace orvalen
