/*
 * Checks the rules a rotator order goes by before anything is sent. A configured text is parsed
 * into a target, with a reason when it is malformed. A relative azimuth is then turned into the
 * value to command within the rotator's range, and the pace decides whether a command is sent now,
 * later or not at all. These are plain calls on tables of cases, with times passed in, so no
 * worker, server or clock is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rotator/azimuth_choice.h"
#include "rotator/rotator_target.h"

namespace orvalen {
namespace {

using Kind = RotatorTargetKind;
using Tokens = std::vector<std::pair<std::string, std::string>>;

struct TargetCase {
    const char* text;
    Kind kind;
    const char* path;
    int model;
    Tokens tokens;
};

TEST(RotatorTarget, ParsesTheThreeKinds) {
    // For Hamlib, the model ends at the first colon or question mark and the path at the question
    // mark, so "usb-x:y" keeps its colon. A rotctld target without a port gets 4533, after the
    // closing bracket for an IPv6 address.
    const TargetCase cases[] = {
        {"rotctld://localhost", Kind::Rotctld, "localhost:4533", 0, {}},
        {"rotctld://127.0.0.1:4599", Kind::Rotctld, "127.0.0.1:4599", 0, {}},
        {"rotctld://[::1]:4533", Kind::Rotctld, "[::1]:4533", 0, {}},
        {"rotctld://[::1]", Kind::Rotctld, "[::1]:4533", 0, {}},
        {"hamlib:603:/dev/ttyUSB1?serial_speed=9600",
         Kind::Hamlib,
         "/dev/ttyUSB1",
         603,
         {{"serial_speed", "9600"}}},
        {"hamlib:1", Kind::Hamlib, "", 1, {}},
        {"hamlib:1?min_az=-180&max_az=180",
         Kind::Hamlib,
         "",
         1,
         {{"min_az", "-180"}, {"max_az", "180"}}},
        {"hamlib:202:/dev/serial/by-id/usb-x:y?south_zero=1",
         Kind::Hamlib,
         "/dev/serial/by-id/usb-x:y",
         202,
         {{"south_zero", "1"}}},
        {"/dev/parport0", Kind::Device, "/dev/parport0", 0, {}},
        {"", Kind::Device, "", 0, {}},
        // Neither scheme exactly: a file of that name.
        {"rotctld:/localhost", Kind::Device, "rotctld:/localhost", 0, {}},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.text);
        const RotatorTarget t = ParseRotatorTarget(c.text);
        EXPECT_EQ(t.kind, c.kind) << t.problem;
        EXPECT_EQ(t.text, c.text);
        EXPECT_EQ(t.path, c.path);
        EXPECT_EQ(t.model, c.model);
        EXPECT_EQ(t.tokens, c.tokens);
        EXPECT_EQ(t.DrivenByHamlib(), c.kind != Kind::Device);
    }
}

TEST(RotatorTarget, MalformedValuesSayWhy) {
    // A separator promises something after it: "hamlib:1" is complete, but "hamlib:603:" lacks its
    // path and "?" its tokens. Ports run from 1 to 65535 and models start at 1.
    for (const char* text :
         {"rotctld://", "rotctld://:4533", "rotctld://host:", "rotctld://host:0",
          "rotctld://host:65536", "rotctld://host:45x", "rotctld://host/x", "rotctld://[::1",
          "rotctld://[::1]x", "rotctld://[]", "hamlib:", "hamlib:abc:/dev/x", "hamlib:0:/dev/x",
          "hamlib:-3", "hamlib:603:", "hamlib:603:/dev/x?", "hamlib:603:/dev/x?serial_speed",
          "hamlib:603:/dev/x?=9600", "hamlib:603:/dev/x?a=1&"}) {
        SCOPED_TRACE(text);
        const RotatorTarget t = ParseRotatorTarget(text);
        EXPECT_EQ(t.kind, Kind::Malformed);
        EXPECT_FALSE(t.problem.empty());
        // A malformed value still counts as Hamlib's, so it is not taken for the path of a device.
        EXPECT_TRUE(t.DrivenByHamlib());
    }
}

// The reference is the azimuth to stay near, if there is one; an empty commanded value means that
// no full turn brings the azimuth into the range.
struct ChoiceCase {
    AzimuthRange range;
    int relative;
    std::optional<double> reference;
    std::optional<double> commanded;
};

TEST(CommandedAzimuth, NearestTheReferenceInsideTheRange) {
    const AzimuthRange full{0, 360}, south{-180, 180}, overlap{0, 450}, wide{-180, 450};
    // The candidates are the azimuth plus or minus full turns that lie within the range, ends
    // included. For 45 in 0..450 they are 45 and 405: a reference of 400 is 355 from the first and
    // 5 from the second, so 405 is chosen. A reversed range or one with NAN has no candidates.
    const ChoiceCase cases[] = {
        // No reference: the value in 0..359 when it is in range.
        {full, 336, {}, 336},
        {full, 0, {}, 0},
        {full, 0, 350.0, 360},  // across north without a full turn back
        {full, 10, 350.0, 10},  // no overlap: the long way round
        {south, 336, {}, -24},
        {south, 90, {}, 90},
        {south, 200, {}, -160},
        {south, 180, {}, 180},
        {south, 180, -170.0, -180},
        {south, 190, 170.0, -170},  // across the south stop
        {overlap, 45, {}, 45},
        {overlap, 45, 400.0, 405},
        {overlap, 45, 225.0, 45},  // a tie goes to the smaller
        {overlap, 10, 350.0, 370},
        {overlap, 20, 370.0, 380},
        {overlap, 100, 440.0, 100},  // 460 is past the end
        {wide, 336, 0.0, -24},
        {wide, 336, 200.0, 336},
        {wide, 10, 400.0, 370},
        {wide, 200, -170.0, -160},
        {{90, 270}, 300, {}, std::nullopt},
        {{90, 270}, 90, 0.0, 90},
        {{10, 5}, 7, {}, std::nullopt},
        {{NAN, 360}, 7, {}, std::nullopt},
        {full, -30, {}, 330},
        {full, 725, {}, 5},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range.min << ".." << c.range.max << " rel "
                                        << c.relative << " ref " << c.reference.value_or(-999));
        EXPECT_EQ(ChooseCommandedAzimuth(c.relative, c.range, c.reference), c.commanded);
    }
}

TEST(CommandPace, DeadbandAroundTheCircleThenTheInterval) {
    using std::chrono::milliseconds;
    const PaceClock::time_point t0{};
    // Serves both as the interval given to every call and as the time of most cases, which are
    // thus decided just as the interval ends: a command is allowed at that moment, not only after
    // it.
    const milliseconds second{1000};
    struct Case {
        int relative;
        std::optional<SentCommand> last;
        int deadband;
        milliseconds now;
        PaceDecision expected;
    };
    // The distance is taken the short way round and must be smaller than the deadband to drop:
    // from 359 to 0 is 1 and is dropped, from 359 to 1 is 2 and is sent. The same azimuth is
    // dropped even with a deadband of 0. A wait carries the moment it ends, t0 + 1 s, whether
    // asked at 400 or at 999 ms.
    const Case cases[] = {
        {0, std::nullopt, 2, milliseconds(0), {PaceAction::Send}},
        {0, SentCommand{359, t0}, 2, second, {PaceAction::Drop}},
        {359, SentCommand{0, t0}, 2, second, {PaceAction::Drop}},
        {1, SentCommand{359, t0}, 2, second, {PaceAction::Send}},
        {358, SentCommand{0, t0}, 2, second, {PaceAction::Send}},
        {10, SentCommand{10, t0}, 0, second, {PaceAction::Drop}},
        {11, SentCommand{10, t0}, 0, second, {PaceAction::Send}},
        {180, SentCommand{0, t0}, 180, second, {PaceAction::Send}},
        {50, SentCommand{10, t0}, 2, milliseconds(400), {PaceAction::Wait, t0 + second}},
        {50, SentCommand{10, t0}, 2, milliseconds(999), {PaceAction::Wait, t0 + second}},
        // Within the deadband: dropped even before the interval is over.
        {11, SentCommand{10, t0}, 2, milliseconds(10), {PaceAction::Drop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.relative << " after " << (c.last ? c.last->relative : -1) << " deadband "
                     << c.deadband << " at " << c.now.count());
        EXPECT_EQ(DecidePace(c.relative, c.last, c.deadband, second, t0 + c.now), c.expected);
    }
}

}  // namespace
}  // namespace orvalen
