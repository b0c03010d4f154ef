/*
 * Feeds ReadElementFile good and damaged element text and checks both halves of its result, the
 * sets it read and the errors with their place. The first test checks decoded fields, the next two
 * break a pair of lines or their order and expect reading to go on after the fault, and the last
 * reads an installed file in both modes. The two good pairs below feed the first three tests, so
 * editing them moves the expected fields, columns and checksums.
 */
#include "orbit/element_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orvalen::orbit {
namespace {

// The first set of the published verification set; its checksums match.
const std::string kLine1 = "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753";
const std::string kLine2 = "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667";
// The published model's own first test set, with a negative second derivative
// and drag term written in for the exponent fields (checksum made to match).
const std::string kOtherLine1 =
    "1 88888U          80275.98708465 -.00073094 -13844-3 -66816-4 0    80";
const std::string kOtherLine2 =
    "2 88888  72.8435 115.9689 0086731  52.6988 110.5714 16.05824518  1058";

TEST(ElementFile, ReadsTwoAndThreeLineSetsWithTheirFields) {
    // CRLF and LF endings are mixed and the name has trailing blanks; none of this may reach the
    // name or the fields.
    const std::string text = "VANGUARD 1   \r\n" + kLine1 + "\r\n" + kLine2 + "\r\n" + kOtherLine1 +
                             "\n" + kOtherLine2 + "\n";
    const ElementFile file = ReadElementFile(text);
    // The streamed message is evaluated only when the assertion fails, so front() is not reached
    // on an empty list.
    ASSERT_TRUE(file.errors.empty()) << DescribeElementError(file.errors.front());
    ASSERT_EQ(file.sets.size(), 2u);

    const ElementSet& a = file.sets[0];
    EXPECT_EQ(a.name, "VANGUARD 1");
    EXPECT_EQ(a.firstLine, 2);
    EXPECT_EQ(a.elements.catalogNumber, 5);
    EXPECT_EQ(a.elements.epochYear, 2000);
    EXPECT_DOUBLE_EQ(a.elements.epochDay, 179.78495062);
    EXPECT_DOUBLE_EQ(a.elements.meanMotionDot, 0.00000023);
    EXPECT_DOUBLE_EQ(a.elements.meanMotionDdot, 0.0);
    // The field has an implied decimal point in front: 28098-4 reads as 0.28098e-4.
    EXPECT_DOUBLE_EQ(a.elements.bstar, 0.28098e-4);
    EXPECT_DOUBLE_EQ(a.elements.inclinationDeg, 34.2682);
    EXPECT_DOUBLE_EQ(a.elements.raanDeg, 348.7242);
    EXPECT_DOUBLE_EQ(a.elements.eccentricity, 0.1859667);
    EXPECT_DOUBLE_EQ(a.elements.argPerigeeDeg, 331.7664);
    EXPECT_DOUBLE_EQ(a.elements.meanAnomalyDeg, 19.3264);
    // No blank ends this field: columns 53 to 63 hold 10.82419157, and the digits 413667 after it
    // belong to other fields.
    EXPECT_DOUBLE_EQ(a.elements.meanMotionRevPerDay, 10.82419157);

    const ElementSet& b = file.sets[1];
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.firstLine, 4);
    EXPECT_EQ(b.elements.epochYear, 1980);  // two-digit years from 57 are the 1900s
    EXPECT_DOUBLE_EQ(b.elements.meanMotionDot, -0.00073094);
    EXPECT_DOUBLE_EQ(b.elements.meanMotionDdot, -0.13844e-3);
    EXPECT_DOUBLE_EQ(b.elements.bstar, -0.66816e-4);
}

// Overwrites from a column counted from 1, as the error reports count them. It replaces as many
// characters as it writes, so the later columns stay in place.
std::string Replace(std::string line, std::size_t column, std::string_view with) {
    line.replace(column - 1, with.size(), with);
    return line;
}

struct FaultCase {
    const char* name;
    std::string first, second;
    int line, column;
    ElementFault fault;
};

// Each bad set between two good ones: reported with its line and skipped,
// the others read.
TEST(ElementFile, ReportsABadSetWithItsLineAndSkipsIt) {
    // In the shifted case the new text covers columns 8 to 24: the inclination loses its last
    // digit and the 3 of 348.7242 lands in column 17, which should be blank, so the fault is
    // reported there and not at the start of a field.
    const FaultCase cases[] = {
        {"checksum of line 1", Replace(kLine1, 69, "4"), kLine2, 3, 69, ElementFault::Checksum},
        {"checksum of line 2", kLine1, Replace(kLine2, 69, "0"), 4, 69, ElementFault::Checksum},
        {"field shifted by a column", kLine1, Replace(kLine2, 8, "  34.268 348.7242"), 4, 17,
         ElementFault::Column},
        {"letters in a number", Replace(kLine1, 34, " .0000O023"), kLine2, 3, 34,
         ElementFault::Column},
        {"nan in a number", kLine1, Replace(kLine2, 9, "     nan"), 4, 9, ElementFault::Column},
        {"inclination over 180", kLine1, Replace(kLine2, 9, "234.2682"), 4, 9,
         ElementFault::Column},
        {"zero mean motion", kLine1, Replace(kLine2, 53, " 0.00000000"), 4, 53,
         ElementFault::Column},
        {"bad exponent field", Replace(kLine1, 54, " 28098x4"), kLine2, 3, 54,
         ElementFault::Column},
        {"line cut short", kLine1.substr(0, 60), kLine2, 3, 0, ElementFault::TooShort},
        {"text after column 69", kLine1, kLine2 + " 0.0 1440.0 360.0", 4, 70, ElementFault::Column},
        {"different objects", kLine1, Replace(kLine2, 3, "00006"), 4, 3,
         ElementFault::CatalogMismatch},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Checksums made to match the edit, unless the checksum is the fault.
        auto fix = [&](std::string line, bool keep) {
            // A line under 69 characters has no checksum column to write, and must stay short for
            // its case.
            if (keep || line.size() < 69) {
                return line;
            }
            int sum = 0;
            // Digits add their value, a minus adds 1, and other characters add nothing. The first
            // 68 columns of kLine2 sum to 217, hence its last digit 7; with object 00006 they give
            // 218 and 8.
            for (std::size_t i = 0; i < 68; ++i) {
                if (line[i] >= '0' && line[i] <= '9') {
                    sum += line[i] - '0';
                }
                if (line[i] == '-') {
                    ++sum;
                }
            }
            line[68] = static_cast<char>('0' + sum % 10);
            return line;
        };
        const bool checksumFault = c.fault == ElementFault::Checksum;
        std::string text;
        for (const std::string& line :
             {kOtherLine1, kOtherLine2, fix(c.first, checksumFault), fix(c.second, checksumFault),
              std::string("NEXT"), kLine1, kLine2}) {
            text += line;
            text += '\n';
        }
        const ElementFile file = ReadElementFile(text);
        // Exactly one error: the intact line of a bad pair must not be reported again as a line
        // without its partner.
        ASSERT_EQ(file.errors.size(), 1u);
        EXPECT_EQ(file.errors[0].line, c.line);
        EXPECT_EQ(file.errors[0].column, c.column);
        EXPECT_EQ(file.errors[0].fault, c.fault);
        ASSERT_EQ(file.sets.size(), 2u);
        EXPECT_EQ(file.sets[0].elements.catalogNumber, 88888);
        EXPECT_EQ(file.sets[1].name, "NEXT");
        EXPECT_EQ(file.sets[1].firstLine, 6);
    }
}

TEST(ElementFile, ReportsLinesOutOfPair) {
    const ElementFile file =
        ReadElementFile(kLine2 + "\n" + kLine1 + "\nNAME\n" + kLine2 + "\n" + kLine1);
    ASSERT_EQ(file.errors.size(), 4u);
    EXPECT_EQ(file.errors[0].line, 1);
    EXPECT_EQ(file.errors[0].fault, ElementFault::NoFirstLine);
    EXPECT_EQ(file.errors[1].line, 2);
    EXPECT_EQ(file.errors[1].fault, ElementFault::NoSecondLine);
    EXPECT_EQ(file.errors[2].line, 4);
    EXPECT_EQ(file.errors[2].fault, ElementFault::NoFirstLine);
    EXPECT_EQ(file.errors[3].line, 5);
    EXPECT_EQ(file.errors[3].fault, ElementFault::NoSecondLine);
    EXPECT_TRUE(file.sets.empty());
    EXPECT_EQ(DescribeElementError(file.errors[1]),
              "line 2: element line 1 without its line 2; set skipped");
}

// The verification set read as a user's file, its times cut off: the user's
// rules find exactly the five lines whose checksum digit does not match.
TEST(ElementFile, UserRulesFindTheVerificationSetsBadChecksums) {
    std::ifstream in("/usr/lib/python3/dist-packages/sgp4/SGP4-VER.TLE");
    ASSERT_TRUE(in);
    std::string line, cut;
    while (std::getline(in, line)) {
        // Other lines are copied whole, so the line numbers still match the installed file.
        if (line.rfind("1 ", 0) == 0 || line.rfind("2 ", 0) == 0) {
            line = line.substr(0, 69);
        }
        cut += line + "\n";
    }
    const ElementFile file = ReadElementFile(cut);
    std::vector<int> lines;
    for (const ElementFileError& e : file.errors) {
        EXPECT_EQ(e.fault, ElementFault::Checksum);
        lines.push_back(e.line);
    }
    EXPECT_EQ(lines, (std::vector<int>{100, 101, 103, 106, 107}));
    // Five errors cost only three of the 33 sets, since a set with both digits wrong reports both
    // lines.
    EXPECT_EQ(file.sets.size(), 30u);

    const ElementFile verification = ReadElementFile(cut, ElementFileMode::Verification);
    ASSERT_EQ(verification.errors.size(), 33u);  // the times are missing now
    EXPECT_EQ(verification.errors[0].fault, ElementFault::VerificationTimes);
}

}  // namespace
}  // namespace orvalen::orbit
