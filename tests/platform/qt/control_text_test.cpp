/*
 * Runs one table of label texts through the three ampersand helpers and compares each result with
 * the row's expected flag, stripped text and escaped text.
 */
#include "platform/qt/control_text.h"

#include <gtest/gtest.h>

using namespace orvalen;

namespace {

struct MnemonicCase {
    const char* text;
    bool hasMnemonic;
    const char* stripped;
    const char* escaped;
};

TEST(ControlText, MnemonicMarks) {
    // In "&&&x" the first two make one literal ampersand and the third marks the x; escaping
    // doubles all three to six.
    const MnemonicCase cases[] = {
        {"&Annuler", true, "Annuler", "&&Annuler"},
        {"Port &parallèle :", true, "Port parallèle :", "Port &&parallèle :"},
        {"Orvalen version 1.2", false, "Orvalen version 1.2", "Orvalen version 1.2"},
        {"A && B", false, "A & B", "A &&&& B"},
        {"&&&x", true, "&x", "&&&&&&x"},
        {"fin&", false, "fin", "fin&&"},
        {"", false, "", ""},
    };
    for (const MnemonicCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HasMnemonic(c.text), c.hasMnemonic);
        EXPECT_EQ(StripMnemonic(c.text), c.stripped);
        EXPECT_EQ(EscapeAmpersands(c.text), c.escaped);
    }
}

}  // namespace
