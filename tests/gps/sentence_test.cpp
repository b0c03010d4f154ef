/*
 * Checks which kind of reading DecodeSentence returns for a sentence's talker and type, not the
 * values inside it. KindOf reduces the returned variant to an enum, which each row compares with
 * its expected kind. The last rows stop before a full type has been read and must give nothing.
 */
#include "gps/sentence.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gps/nmea_text.h"

using namespace orvalen;

namespace {

enum class Kind { Nothing, Fix, Heading, Height };

Kind KindOf(const SentenceReading& r) {
    // A variant holds one alternative at a time, so the order of these tests is free. Whatever is
    // not listed counts as Nothing, so a new kind of reading needs its own branch here.
    return std::holds_alternative<GpsFix>(r)           ? Kind::Fix
           : std::holds_alternative<HeadingReading>(r) ? Kind::Heading
           : std::holds_alternative<GgaHeight>(r)      ? Kind::Height
                                                       : Kind::Nothing;
}

// Each row of the sentence table reached by its type, under its talker rule.
TEST(DecodeSentence, EachTypeUnderItsTalkerRule) {
    // The same valid fields serve every RMC row, so only the talker can decide between a fix and
    // nothing.
    const std::string rmcFields = ",094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A";
    const struct {
        std::string text;
        Kind kind;
    } cases[] = {
        {Sentence("GNRMC" + rmcFields), Kind::Fix},
        {Sentence("INRMC" + rmcFields), Kind::Fix},
        // A position only from a navigation talker; a heading from any.
        {Sentence("IIRMC" + rmcFields), Kind::Nothing},
        {Sentence("HCRMC" + rmcFields), Kind::Nothing},
        {Sentence("HEHDT,274.07,T"), Kind::Heading},
        {Sentence("GPHDT,274.07,T"), Kind::Heading},
        {Sentence("GNTHS,77.52,A"), Kind::Heading},
        {Sentence("HCHDG,101.1,,,,"), Kind::Heading},
        {Sentence("HCHDM,12.3,M"), Kind::Heading},
        {Sentence("GPGGA,094512.00,4523.4567,N,00612.9876,E,1,08,0.9,545.4,M,46.9,M,,"),
         Kind::Height},
        {Sentence("IIGGA,094512.00,4523.4567,N,00612.9876,E,1,08,0.9,545.4,M,46.9,M,,"),
         Kind::Nothing},
        {Sentence("HCHDX,12.3,M"), Kind::Nothing},
        {"$", Kind::Nothing},
        {"$G", Kind::Nothing},
        {"$GPRM", Kind::Nothing},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOf(DecodeSentence(c.text.c_str())), c.kind) << c.text;
    }
}

}  // namespace
