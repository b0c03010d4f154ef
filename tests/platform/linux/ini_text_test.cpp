#include "platform/linux/ini_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace orvalen;

namespace {

// Lines that a looser reader would take for entries, and sections that
// appear twice: the entry read is the entry written.
TEST(IniText, WritesGoWhereTheReadFoundTheEntry) {
    IniText text(
        "[A]\n"
        "x=1\n"
        "#y=commented out\n"
        "; z=commented out\n"
        "[B]\n"
        "y=2\n"
        "[a]\n"
        "y=3\n");
    EXPECT_EQ(text.Find("A", "x"), "1");
    EXPECT_EQ(text.Find("A", "y"), "3");  // from the second section "a"
    EXPECT_EQ(text.Find("A", "z"), std::nullopt);
    EXPECT_EQ(text.Find("A", "#y"), std::nullopt);

    EXPECT_TRUE(text.Set("A", "y", "4"));
    EXPECT_FALSE(text.Set("A", "y", "4"));
    EXPECT_TRUE(text.Set("A", "z", "5"));  // new: into the first section of the name
    EXPECT_EQ(text.FileText(),
              "[A]\n"
              "x=1\n"
              "z=5\n"
              "#y=commented out\n"
              "; z=commented out\n"
              "[B]\n"
              "y=2\n"
              "[a]\n"
              "y=4\n");
    EXPECT_EQ(text.Find("A", "y"), "4");
    EXPECT_EQ(text.Find("B", "y"), "2");
}

TEST(IniText, TextsWithBlanksAroundThemRoundTrip) {
    const std::string values[] = {" x", "x ", "  ", "\tx\t", " \"x\" ", "=x= "};
    for (const std::string& value : values) {
        IniText text;
        text.Set("S", "e", EncodeIniValue(value));
        const IniText reread(text.FileText());  // Find's view lives as long as its text
        const auto raw = reread.Find("S", "e");
        ASSERT_TRUE(raw) << '[' << value << ']';
        EXPECT_EQ(DecodeIniValue(*raw), value) << text.FileText();
    }
    // Blanks around a bare value belong to the line, not to the value.
    EXPECT_EQ(IniText("[S]\ne =  x  \n").Find("S", "e"), "x");
}

}  // namespace
