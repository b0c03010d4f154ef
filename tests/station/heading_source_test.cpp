#include "station/heading_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gps/sentence.h"
#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

// hhmmss.ss of a time of day in tenths of a second.
std::string Time(int tenths) {
    char text[16];
    // Each division drops the smaller units and each modulo wraps them, the hours at 24, so 864010
    // tenths gives 000001.00 of the next day.
    std::snprintf(text, sizeof text, "%02d%02d%02d.%d0", tenths / 36000 % 24, tenths / 600 % 60,
                  tenths / 10 % 60, tenths % 10);
    return text;
}

// A parked receiver: still, the course left empty.
std::string ParkedFix(const std::string& time, const std::string& variation = ",") {
    // The variation takes two fields, value and direction. The default lone comma leaves both
    // empty, and "1.5,E" fills them without shifting the final A.
    return Sentence("GNRMC," + time + ",A,4523.4600,N,00612.9900,E,0.02,,150624," + variation +
                    ",A");
}
std::string MovingFix(const std::string& time, double course) {
    // 20 knots is about 37 km/h, well above the 5 km/h minimum, so only the instrument can keep
    // this course from being taken.
    return Sentence("GNRMC," + time + ",A,4523.4600,N,00612.9900,E,20.0," + std::to_string(course) +
                    ",150624,,,A");
}
std::string Hdt(double heading) {
    return Sentence("HEHDT," + std::to_string(heading) + ",T");
}

struct Fed {
    std::vector<HeadingSource::Choice> fixes;
    std::vector<int> between;  // headings the instrument sentences gave at once
};

// Each line through the decoders and the source, the heading carried as the window does.
Fed Feed(HeadingSource& source, const std::vector<std::string>& lines, int heading = 0) {
    // The fix decoder is tried first, and a line neither decoder accepts is passed over.
    Fed run;
    for (const std::string& line : lines) {
        if (const std::optional<GpsFix> fix = DecodeRmcFix(line.c_str())) {
            run.fixes.push_back(source.OnFix(*fix, heading));
            // This choice is what the next fix holds if it has nothing better.
            heading = run.fixes.back().heading;
        } else if (const std::optional<HeadingReading> r = DecodeHeadingSentence(line.c_str())) {
            // No value means the reading gives no heading to show, as when the instrument is off
            // or a magnetic one has no variation, so the carried heading stays.
            if (const std::optional<int> h = source.OnReading(*r)) {
                run.between.push_back(*h);
                heading = *h;
            }
        }
    }
    return run;
}

std::vector<int> Headings(const Fed& run) {
    std::vector<int> headings;
    for (const HeadingSource::Choice& c : run.fixes) {
        headings.push_back(c.heading);
    }
    return headings;
}

std::vector<bool> FromInstrument(const Fed& run) {
    std::vector<bool> instrument;
    for (const HeadingSource::Choice& c : run.fixes) {
        instrument.push_back(c.instrument);
    }
    return instrument;
}

TEST(HeadingSource, ParkedCarTurningWithACompassAt10HzAndFixesAt1Hz) {
    HeadingSource source({});
    std::vector<std::string> lines;
    for (int t = 0; t < 50; ++t) {  // five seconds, 2 degrees a tenth
        lines.push_back(Hdt(90.0 + 2.0 * t));
        // The fix comes after the tenth reading of its second: at t = 9 the compass says 90 + 18 =
        // 108, the first heading expected.
        if (t % 10 == 9) {
            lines.push_back(ParkedFix(Time(t)));
        }
    }
    const Fed run = Feed(source, lines);
    EXPECT_EQ(Headings(run), (std::vector<int>{108, 128, 148, 168, 188}));
    EXPECT_EQ(FromInstrument(run), (std::vector<bool>(5, true)));
    ASSERT_EQ(run.between.size(), 50u);  // the needle follows between fixes
    EXPECT_EQ(run.between[1], 92);
}

TEST(HeadingSource, FixesAt10HzWithACompassAt1HzDoNotFlap) {
    HeadingSource source({});
    std::vector<std::string> lines;
    for (int t = 0; t < 60; ++t) {
        // The reading goes in ahead of the fix of the same tenth, so even the first fix has an
        // instrument heading to use.
        if (t % 10 == 0) {
            lines.push_back(Hdt(45.0 + t));
        }
        lines.push_back(MovingFix(Time(t), 300.0));  // the course says otherwise
    }
    const Fed run = Feed(source, lines);
    ASSERT_EQ(run.fixes.size(), 60u);
    for (std::size_t i = 0; i < run.fixes.size(); ++i) {
        EXPECT_TRUE(run.fixes[i].instrument) << i;
        // The integer division gives the second the fix falls in: fix 23 expects 45 + 20 = 65,
        // from a reading 0.3 s old.
        EXPECT_EQ(run.fixes[i].heading, 45 + static_cast<int>(i / 10) * 10) << i;
    }
}

TEST(HeadingSource, SilentCompassGivesWayToTheCourseRulesThreeSecondsOfFixesLater) {
    HeadingSource source({});
    // The HDT sentence has no time, so its age counts from the first fix after it, at 10.0 s. At
    // 12.9 s it still holds; at 13.0 s it doesn't.
    const std::vector<std::string> lines = {
        Hdt(200.0),
        ParkedFix(Time(100)),
        ParkedFix(Time(110)),
        ParkedFix(Time(120)),
        ParkedFix(Time(129)),
        ParkedFix(Time(130)),         // 3 s after the stamp: stale, held
        MovingFix(Time(140), 250.4),  // moving: the course
    };
    const Fed run = Feed(source, lines);
    // The fifth 200 is the heading carried over, no longer the compass, which is why the
    // instrument flags are checked as well.
    EXPECT_EQ(Headings(run), (std::vector<int>{200, 200, 200, 200, 200, 250}));
    EXPECT_EQ(FromInstrument(run), (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_TRUE(run.fixes[4].held);
}

TEST(HeadingSource, AcrossMidnightAndWithAFixThatHasNoTime) {
    HeadingSource source({});
    const int beforeMidnight = 24 * 36000 - 10;  // 23:59:59.0
    // The time of day drops from 23:59:59 to 00:00:01 here, and that must count as two seconds
    // forward, not as a jump back.
    Fed run = Feed(source, {Hdt(10.0), ParkedFix(Time(beforeMidnight)),
                            ParkedFix(Time(beforeMidnight + 20)),    // 00:00:01.0
                            ParkedFix(Time(beforeMidnight + 30))});  // 00:00:02.0, 3 s on
    EXPECT_EQ(FromInstrument(run), (std::vector<bool>{true, true, false}));
    // A time of day that is none ends the instrument heading at once.
    run = Feed(source, {Hdt(20.0), ParkedFix(Time(100)), ParkedFix("126500.00")});
    EXPECT_EQ(FromInstrument(run), (std::vector<bool>{true, false}));
}

TEST(HeadingSource, CourseRulesAloneWithCapZero) {
    HeadingSource source({false, std::nullopt, 5});
    // The starting 5 would show up if the first course weren't taken. The parked fix has no course
    // and holds 77, and neither 10 nor 20 from the compass appears.
    const Fed run =
        Feed(source, {Hdt(10.0), MovingFix(Time(0), 77.0), Hdt(20.0), ParkedFix(Time(10))}, 5);
    EXPECT_EQ(Headings(run), (std::vector<int>{77, 77}));
    EXPECT_TRUE(run.between.empty());
}

TEST(HeadingSource, MagneticCompassTakesTheVariationOfRmcElseTheDeclination) {
    const std::string hdm = Sentence("APHDM,100.0,M");
    // No variation anywhere: nothing, the course rules.
    HeadingSource none({});
    EXPECT_EQ(FromInstrument(Feed(none, {hdm, ParkedFix(Time(0))})), std::vector<bool>{false});
    // The declination of the settings.
    HeadingSource declination({true, ParseDeclination("-3"), 5});
    EXPECT_EQ(Headings(Feed(declination, {hdm, ParkedFix(Time(0))})), std::vector<int>{97});
    // RMC's variation, once a fix has carried it, wins over the setting.
    const Fed run = Feed(declination, {ParkedFix(Time(10), "1.5,E"), hdm, ParkedFix(Time(20))});
    EXPECT_EQ(run.between, std::vector<int>{102});  // 101.5 rounds up
    // The newest fix has none: the setting again, not the older fix's variation.
    EXPECT_EQ(Feed(declination, {hdm}).between, std::vector<int>{97});
    // HDG's own variation wins over both; deviation added.
    EXPECT_EQ(Feed(declination, {Sentence("SDHDG,100.0,1.0,W,2.0,W")}).between,
              std::vector<int>{97});
}

TEST(ParseDeclination, FullStopDegreesEastPositive) {
    EXPECT_EQ(ParseDeclination("1.5"), 1.5);
    EXPECT_EQ(ParseDeclination("-3"), -3.0);
    EXPECT_EQ(ParseDeclination("+2.25"), 2.25);
    // The whole text has to be a plain number in range: a comma, an exponent, a leading blank or a
    // trailing letter refuses it, as do 181 and -180.5.
    for (const char* bad : {"", "1,5", "abc", "1.5E", "181", "-180.5", "1e1", " 2"}) {
        EXPECT_EQ(ParseDeclination(bad), std::nullopt) << bad;
    }
}

}  // namespace
