// The README's table of mnemonics is the windows' own, in French and in
// English: every row a control with that text and letter, every lettered
// control a row, and no letter twice in one window.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog.h"
#include "platform/mnemonic.h"
#include "platform/translation.h"
#include "resources/templates.h"
#include "resources/translations.h"

namespace orvalen {
namespace {

// Strips spaces only, so a tab would stay. With "  ab " first is 2 and last is 3, giving two
// characters. A blank or empty string has no first match and returns empty before substr could be
// handed npos, which would throw.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

// (control text without its mark, letter), in one window's order.
using Entries = std::vector<std::pair<std::string, char>>;

// Each table row adds one entry to both lists, so they stay the same length and in README order.
struct Listed {
    Entries french, english;
};

// The rows under "| window | control | letter | in English | English letter |",
// by window.
std::map<std::string, Listed> ReadmeTable() {
    // A file that can't be opened yields no lines and an empty map, which the caller turns into a
    // failure naming the path.
    std::ifstream readme(ORVALEN_README_PATH);
    std::map<std::string, Listed> table;
    std::string line;
    bool inTable = false;
    while (std::getline(readme, line)) {
        if (!inTable) {
            inTable =
                line.starts_with("| window | control | letter | in English | English letter |");
            continue;
        }
        // The first line without a leading bar ends the table, so a later table in the README is
        // never read.
        if (!line.starts_with('|')) {
            break;
        }
        if (line.starts_with("|---")) {
            continue;
        }
        std::vector<std::string> cells;
        // Dropping the leading bar makes the window name cell 0. The closing bar ends the fifth
        // cell, and getline gives no empty one after it.
        std::stringstream in(line.substr(1));
        for (std::string cell; std::getline(in, cell, '|');) {
            cells.push_back(Trim(cell));
        }
        // A fatal ASSERT needs a void function, so a short row is reported here and then skipped
        // before cells[4] could be read out of range.
        EXPECT_GE(cells.size(), 5u) << line;
        if (cells.size() < 5) {
            continue;
        }
        // The size is in bytes, so an accented letter in UTF-8 fails here. An empty cell fails too
        // and is stored as a null letter.
        EXPECT_EQ(cells[2].size(), 1u) << line;
        EXPECT_EQ(cells[4].size(), 1u) << line;
        Listed& listed = table[cells[0]];
        listed.french.emplace_back(cells[1], cells[2].empty() ? '\0' : cells[2][0]);
        listed.english.emplace_back(cells[3], cells[4].empty() ? '\0' : cells[4][0]);
    }
    return table;
}

// Keeps template order, which the comparison with the README depends on. "L&ocal :" becomes the
// text "Local :" with the letter 'O'; a control without a letter adds nothing.
Entries TemplateEntries(const DialogTemplate& t) {
    Entries entries;
    for (const ControlTemplate& c : t.controls) {
        if (const char letter = MnemonicLetter(c)) {
            std::string shown = c.text;
            shown.erase(shown.find('&'), 1);
            entries.emplace_back(shown, letter);
        }
    }
    return entries;
}

void ExpectNoClash(const Entries& entries, const std::string& window) {
    std::set<char> seen;
    for (const auto& [text, letter] : entries) {
        EXPECT_TRUE(seen.insert(letter).second) << window << ": " << letter << " twice";
    }
}

TEST(MnemonicTable, ReadmeListsEveryWindowsLettersInBothLanguagesWithoutAClash) {
    const std::map<std::string, Listed> readme = ReadmeTable();
    ASSERT_FALSE(readme.empty()) << "no mnemonic table in " << ORVALEN_README_PATH;
    const std::pair<const char*, const DialogTemplate*> windows[] = {
        {"main", &StationDialogTemplate()},
        {"configuration", &ConfigDialogTemplate()},
        {"About box", &AboutBoxTemplate()},
    };
    std::size_t rows = 0;
    for (const auto& [name, layout] : windows) {
        const auto it = readme.find(name);
        // A window absent from the README gets empty lists, so the comparisons below report each
        // of its lettered controls instead of dereferencing the end iterator.
        const Listed listed = it != readme.end() ? it->second : Listed{};
        rows += listed.french.size();
        const Entries french = TemplateEntries(*layout);
        EXPECT_EQ(listed.french, french) << name;
        ExpectNoClash(french, name);
        // The lookup is shared state, so it is set just for the English pass and cleared again
        // before the next window or test. The English entries are their own strings, gathered
        // before the reset.
        SetTextLookup(BuiltInTextLookup("en"));
        const Entries english = TemplateEntries(TranslatedTemplate(*layout));
        SetTextLookup({});
        EXPECT_EQ(listed.english, english) << name << " in English";
        ExpectNoClash(english, std::string(name) + " in English");
    }
    // A row under a window the test does not know would go unchecked.
    std::size_t all = 0;
    // Counts the rows under every window name found in the README, while rows counts those of the
    // three known windows. A misspelt name makes the totals differ.
    for (const auto& [name, listed] : readme) {
        all += listed.french.size();
    }
    EXPECT_EQ(all, rows);
}

// The letter comes back in upper case. A doubled ampersand is a literal one and is passed over, so
// "a && &b" gives 'B'. A trailing mark or one before a non-ASCII letter gives none.
TEST(MnemonicLetter, ReadsTheMarkedCharacter) {
    const std::pair<const char*, char> cases[] = {
        {"L&ocal :", 'O'}, {"&GPS", 'G'},    {"Port &série :", 'S'},
        {"a && b", '\0'},  {"a && &b", 'B'}, {"trailing &", '\0'},
        {"", '\0'},        {"&é", '\0'},     {"&9", '9'},
        {"no mark", '\0'},
    };
    for (const auto& [text, letter] : cases) {
        EXPECT_EQ(MnemonicLetter(text), letter) << text;
    }
    // The same text without the style would give 'R'; kNoPrefix makes the ampersand plain text.
    ControlTemplate literal{ControlKind::Label, kNoId, "Q&R", 0, 0, 1, 1, ctl::kNoPrefix};
    EXPECT_EQ(MnemonicLetter(literal), '\0');
}

}  // namespace
}  // namespace orvalen
