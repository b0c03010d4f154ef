/*
 * Checks what the Status decoder accepts, drops and reads, and the bytes the Location encoder
 * writes. Most inputs start as a StatusFields with some fields changed, become bytes through
 * StatusDatagram, and are then decoded whole, cut short or with a length byte patched. The encoder
 * is held against a literal byte list and also read back by the tests' own Location reader, so the
 * two sides do not vouch for each other. No test leaves state for another.
 */
#include "dx/wsjt_status.h"

#include <gtest/gtest.h>

#include "dx/wsjt_location.h"
#include "tests/dx/location_message.h"
#include "tests/dx/status_datagram.h"

namespace orvalen {
namespace {

using test::DatagramWriter;
using test::StatusDatagram;
using test::StatusFields;

// The vector parameter lets a caller pass a braced pair of iterators for part of a datagram.
std::optional<WsjtStatus> Decode(const std::vector<std::uint8_t>& bytes) {
    return DecodeWsjtStatus(bytes);
}

// A null dxGrid and an empty one differ: null means the whole datagram is refused, while "" means
// it is accepted with no grid, which is the result for both an empty and a null string on the
// wire.
struct StatusCase {
    const char* name;
    StatusFields fields;
    const char* dxGrid;  // nullptr: dropped
};

// Each case departs from the valid defaults only by its own change, so a refusal can be put down
// to that. The plain function pointer takes only lambdas that capture nothing.
StatusFields With(void (*change)(StatusFields&)) {
    StatusFields f;
    change(f);
    return f;
}

TEST(WsjtStatus, DatagramsBuiltFieldByField) {
    const StatusCase cases[] = {
        {"schema 3", {}, "JN03TJ"},
        {"schema 2", With([](StatusFields& f) { f.schema = 2; }), "JN03TJ"},
        {"without the later fields", With([](StatusFields& f) { f.laterFields = false; }),
         "JN03TJ"},
        {"four characters", With([](StatusFields& f) { f.dxGrid = "IO91"; }), "IO91"},
        {"lower case, as sent", With([](StatusFields& f) { f.dxGrid = "io91wm"; }), "io91wm"},
        {"empty grid", With([](StatusFields& f) { f.dxGrid = ""; }), ""},
        {"null grid", With([](StatusFields& f) { f.dxGrid = std::nullopt; }), ""},
        {"null strings before it", With([](StatusFields& f) {
             // Each null string is four bytes of length and no text, so the decoder must step over
             // just those four to reach the grid.
             f.id = f.mode = f.dxCall = f.deCall = f.deGrid = std::nullopt;
         }),
         "JN03TJ"},
        {"schema 1", With([](StatusFields& f) { f.schema = 1; }), nullptr},
        {"schema 4", With([](StatusFields& f) { f.schema = 4; }), nullptr},
        {"heartbeat", With([](StatusFields& f) { f.type = 0; }), nullptr},
        {"decode", With([](StatusFields& f) { f.type = 2; }), nullptr},
        {"logged", With([](StatusFields& f) { f.type = 5; }), nullptr},
        {"wrong magic", With([](StatusFields& f) { f.magic = 0xDACBBCAD; }), nullptr},
    };
    for (const StatusCase& c : cases) {
        const std::optional<WsjtStatus> status = Decode(StatusDatagram(c.fields));
        if (c.dxGrid == nullptr) {
            EXPECT_FALSE(status) << c.name;
            continue;
        }
        // The assertion leaves the test at once, because the next line would read an empty
        // optional.
        ASSERT_TRUE(status) << c.name;
        EXPECT_EQ(status->dxGrid, c.dxGrid) << c.name;
    }
}

TEST(WsjtStatus, FieldsBeforeTheGridKeepTheirPlaces) {
    StatusFields f;
    f.id = "JTDX";
    // All eight bytes differ, so a swapped or shifted byte shows in the result.
    f.dialFrequency = 0x0123456789ABCDEF;
    f.mode = "FT4";
    f.dxCall = "EA8/F5ABC";
    f.deCall = "F4XYZ";
    f.deGrid = "JN18EU";
    const std::optional<WsjtStatus> status = Decode(StatusDatagram(f));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->id, "JTDX");
    EXPECT_EQ(status->dialFrequency, 0x0123456789ABCDEFu);
    EXPECT_EQ(status->mode, "FT4");
    EXPECT_EQ(status->dxCall, "EA8/F5ABC");
    EXPECT_EQ(status->deCall, "F4XYZ");
    EXPECT_EQ(status->deGrid, "JN18EU");
    EXPECT_EQ(status->dxGrid, "JN03TJ");
}

TEST(WsjtStatus, EveryCutBeforeTheEndOfTheGridIsDropped) {
    StatusFields f;
    // Without the later fields the grid's last character is the datagram's last byte, so every
    // shorter prefix cuts the grid or something before it.
    f.laterFields = false;
    const std::vector<std::uint8_t> whole = StatusDatagram(f);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + size);
        EXPECT_FALSE(Decode(cut)) << size << " of " << whole.size() << " bytes";
    }
    EXPECT_TRUE(Decode(whole));
    // Later fields cut short do not matter: they are not read.
    const std::vector<std::uint8_t> later = StatusDatagram();
    // This takes three characters off the Tx message, whose length field still says 16 while 13
    // bytes remain.
    EXPECT_TRUE(Decode({later.begin(), later.end() - 3}));
}

TEST(WsjtStatus, LengthsBeyondTheDatagramAreDropped) {
    const auto header = [] {
        DatagramWriter w;
        w.U32(kWsjtMagic).U32(3).U32(kWsjtStatusType);
        return w;
    };
    // The first is one below the null marker, the next two sit either side of the signed 32-bit
    // limit, and 7 is one more than the bytes that follow.
    for (const std::uint32_t length : {0xFFFFFFFEu, 0x80000000u, 0x7FFFFFFFu, 7u}) {
        DatagramWriter w = header();
        w.U32(length).U8('W').U8('S').U8('J').U8('T').U8('X').U8('!');  // six bytes follow
        EXPECT_FALSE(Decode(w.Bytes())) << length;
    }

    // The grid's own length one past the end, then exactly at it.
    StatusFields f;
    f.laterFields = false;
    std::vector<std::uint8_t> bytes = StatusDatagram(f);
    // The datagram ends with a four-byte length and six characters. Lengths are big-endian, so
    // lengthAt + 3 is the low byte: 7 there asks for one byte too many.
    const std::size_t lengthAt = bytes.size() - 6 - 4;
    bytes[lengthAt + 3] = 7;
    EXPECT_FALSE(Decode(bytes));
    // Restoring 6 gives back the datagram as built, which shows that the patched byte alone caused
    // the drop.
    bytes[lengthAt + 3] = 6;
    ASSERT_TRUE(Decode(bytes));
    EXPECT_EQ(Decode(bytes)->dxGrid, "JN03TJ");
}

TEST(WsjtLocation, TheBytesOfTheMessage) {
    const std::vector<std::uint8_t> bytes = EncodeWsjtLocation("WSJT-X", "JN18AP");
    // Header, the id and the grid as Qt writes byte arrays: a 32-bit length, the bytes.
    const std::vector<std::uint8_t> expected = {
        0xAD, 0xBC, 0xCB, 0xDA, 0,   0,   0,   2,   0,   0,   0, 11,  // magic, schema 2, type 11
        0,    0,    0,    6,    'W', 'S', 'J', 'T', '-', 'X', 0, 0,
        0,    6,    'J',  'N',  '1', '8', 'A', 'P'};
    EXPECT_EQ(bytes, expected);
    const std::optional<test::LocationMessage> m =
        test::DecodeLocationMessage(EncodeWsjtLocation("WSJT-X - IC705", "IO91WM"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->id, "WSJT-X - IC705");
    EXPECT_EQ(m->grid, "IO91WM");
    // The magic and schema 2 would pass for a Status; in the header only type 11 tells them apart.
    EXPECT_FALSE(DecodeWsjtStatus(bytes));  // not a Status
}

}  // namespace
}  // namespace orvalen
