// The README's settings table and the program's are the same: every setting
// with its default and whether a window sets it, and no row the program
// does not read. For a setting no window shows the file is the only place a
// user learns of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "config/settings.h"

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

std::string DefaultCell(int value) {
    return std::to_string(value);
}

std::string DefaultCell(std::string_view value) {
    return value.empty() ? "(empty)" : std::string(value);
}

template <typename Setting>
void ExpectRows(const std::vector<Row>& rows, std::span<const Setting> table) {
    for (const Setting& s : table) {
        const Row* row = Find(rows, s.section, s.entry);
        ASSERT_NE(row, nullptr) << s.section << " " << s.entry << " is not in the table";
        EXPECT_EQ(row->back(), DefaultCell(s.defaultValue)) << s.section << " " << s.entry;
        // The "set by" column, before the default.
        EXPECT_EQ((*row)[row->size() - 2] == "none", s.control == kNoControl)
            << s.section << " " << s.entry;
    }
}

template <typename Setting>
bool Holds(std::span<const Setting> table, const Row& row) {
    return std::any_of(table.begin(), table.end(), [&row](const Setting& s) {
        return row[0] == s.section && row[1] == s.entry;
    });
}

TEST(ReadmeSettingsTable, ListsEverySettingWithItsDefaultAndNothingElse) {
    const std::vector<Row> rows = SettingsTable();
    ASSERT_FALSE(rows.empty()) << "no settings table in " << ORVALEN_README_PATH;
    ExpectRows<IntSetting>(rows, kIntSettings);
    ExpectRows<TextSetting>(rows, kTextSettings);
    for (const Row& row : rows) {
        ASSERT_GE(row.size(), 2U);
        EXPECT_TRUE(Holds<IntSetting>(kIntSettings, row) || Holds<TextSetting>(kTextSettings, row))
            << row[0] << " " << row[1] << " is in the README only";
    }
}

}  // namespace
}  // namespace orvalen
