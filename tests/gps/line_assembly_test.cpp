/*
 * Feeds chosen pieces of NMEA text into LineAssembler and checks which lines come out and how many
 * bytes are carried to the next read. Each read follows the same order: ask for the room, copy to
 * the read target, then commit the count, which hands out the finished lines. The Feeder records
 * those lines and counts the ones that decode as a fix, so a test sees both the splitting and its
 * effect on the decoder.
 */
#include "gps/line_assembly.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gps/sentence.h"
#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

// Feeds reads into an assembler and keeps each line it gives (up to and
// including the line feed) and whether DecodeRmcFix accepted it.
struct Feeder {
    LineAssembler lines;
    std::vector<std::string> given;
    int fixes = 0;

    void Read(const std::string& bytes) {
        // A failure here leaves only this function, not the calling test, but it does prevent a
        // copy past the free room.
        ASSERT_LE(bytes.size(), lines.ReadRoom());
        std::memcpy(lines.ReadTarget(), bytes.data(), bytes.size());
        // The callback gets the line in two forms: text is a C string for the decoder and so ends
        // at the first zero byte, while the view keeps the full length.
        lines.Commit(bytes.size(), [this](const char* text, std::string_view line) {
            given.emplace_back(line);
            fixes += DecodeRmcFix(text).has_value();
        });
    }
};

TEST(LineAssembly, WorkedExampleOfFiveReads) {
    const std::string rmc =
        Sentence("GPRMC,094512,A,4523.4567,N,00612.9876,E,03.2,187.6,150600,,,A");
    ASSERT_EQ(rmc.size(), 67u);
    const std::string next = Sentence("GPGGA,094513,4523.4567,N,00612.9876,E,1,08,0.9,545.4,M,,");
    const std::string tail = std::string(31, 'x').replace(0, 2, "00") + "\r\n";
    const std::string longLine = std::string(120 + 25, 'y') + "\r\n";

    Feeder f;
    // The 33 bytes of the tail form a line of their own although they start inside a sentence; the
    // 7 bytes after it start with a dollar sign and are carried.
    f.Read(tail + rmc.substr(0, 7));
    EXPECT_EQ(f.given, std::vector<std::string>{tail});
    EXPECT_EQ(f.lines.Carried(), 7u);

    f.Read(rmc.substr(7) + next.substr(0, 12));
    EXPECT_EQ(f.given.back(), rmc);
    EXPECT_EQ(f.fixes, 1);
    EXPECT_EQ(f.lines.Carried(), 12u);

    f.Read("");
    EXPECT_EQ(f.given.size(), 2u);
    EXPECT_EQ(f.lines.Carried(), 12u);
    // The carried bytes must lie directly before the read target, so that the next read continues
    // the sentence without a gap.
    EXPECT_EQ(std::string(f.lines.ReadTarget() - 12, 12), next.substr(0, 12));

    // The 12 carried bytes and these 120 make 132 without a line feed, too long to be carried.
    f.Read(longLine.substr(0, 120));
    EXPECT_EQ(f.given.size(), 2u);
    EXPECT_EQ(f.lines.Carried(), 0u);  // 132 bytes: dropped

    // What is left of the dropped line still comes out as a line, 25 letters and CR LF, but it
    // does not decode as a fix.
    f.Read(longLine.substr(120) + "$GP");
    EXPECT_EQ(f.given.back(), longLine.substr(120));
    EXPECT_EQ(f.lines.Carried(), 3u);
    EXPECT_EQ(f.fixes, 1);
}

TEST(LineAssembly, RestOf99BytesIsCarriedAndCompletedButNot100) {
    const std::string fields = "GPRMC,094512,A,4523.4567,N,00612.9876,E,3.2,187.6,";
    for (const std::size_t restSize : {99u, 100u}) {
        // "$", the fields padded with blanks, "*hh": the sentence without CR LF.
        const std::string rmc = Sentence(fields + std::string(restSize - 4 - fields.size(), ' '));
        Feeder f;
        f.Read(rmc.substr(0, restSize));
        EXPECT_EQ(f.lines.Carried(), restSize == 99 ? 99u : 0u) << restSize;
        f.Read("\r\n");
        EXPECT_EQ(f.fixes, restSize == 99 ? 1 : 0) << restSize;
    }
}

TEST(LineAssembly, RestsThatCannotStartASentenceAreDropped) {
    Feeder f;
    f.Read("4523.4567,N,00612.98");  // the port opened inside a sentence
    EXPECT_EQ(f.lines.Carried(), 0u);
    f.Read("$GPGGA,1\r\n");  // data ending with a line feed
    EXPECT_EQ(f.given, std::vector<std::string>{"$GPGGA,1\r\n"});
    EXPECT_EQ(f.lines.Carried(), 0u);
}

TEST(LineAssembly, AZeroByteEndsOnlyTheLineThatHoldsIt) {
    const std::string rmc = Sentence("GPRMC,094512,A,4523.4567,N,00612.9876,E,3.2,187.6,,,A");
    std::string data = "first\n$GP";
    // Added on its own because a zero byte inside the literal would end it there.
    data += '\0';
    data += "x\n" + rmc + rmc;
    std::string cut = rmc;
    cut[20] = '\0';
    data += cut + rmc;
    Feeder f;
    f.Read(data);
    EXPECT_EQ(f.given, (std::vector<std::string>{"first\n", std::string("$GP\0x\n", 6), rmc, rmc,
                                                 cut, rmc}));
    // The sentence with the zero byte is still given as a line but does not decode; the whole
    // sentences before and after it do.
    EXPECT_EQ(f.fixes, 3);
}

TEST(LineAssembly, ReadRoomShrinksByTheCarriedRest) {
    for (const std::size_t limit : {LineAssembler::kDataCapacity, std::size_t{1024}}) {
        LineAssembler lines(limit);
        EXPECT_EQ(lines.ReadRoom(), limit);
        // Copies the 8 characters without the terminating zero. They start a sentence and have no
        // line feed, so all 8 are carried and reduce the room until Clear drops them.
        std::memcpy(lines.ReadTarget(), "$GPRMC,1", 8);
        lines.Commit(8, [](const char*) {});
        EXPECT_EQ(lines.ReadRoom(), limit - 8);
        lines.Clear();
        EXPECT_EQ(lines.ReadRoom(), limit);
    }
}

}  // namespace
