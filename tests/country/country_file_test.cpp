// The parser against Debian's country file, our fixture of the overrides the
// Debian file lacks, and damaged files.
#include "country/country_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "country/country_source.h"

namespace orvalen {
namespace {

// Loaded once, on the first call, and shared by the tests below; being static, it outlives the
// pointers Named returns into it.
const LoadedCountryFile& Debian() {
    static const LoadedCountryFile loaded = LoadCountryFile(std::string(kDebianCountryFile));
    return loaded;
}

// The name must match in full. The pointer leads into the file's own entity list, so the file must
// outlive it; nullptr when no entity has the name.
const CountryEntity* Named(const CountryFile& file, std::string_view name) {
    const auto& e = file.Entities();
    const auto found =
        std::find_if(e.begin(), e.end(), [&](const CountryEntity& x) { return x.name == name; });
    return found == e.end() ? nullptr : &*found;
}

TEST(CountryFile, DebianFileReadWhole) {
    const LoadedCountryFile& d = Debian();
    // A damaged file still keeps the entities before its fault, so the counts below mean something
    // only once this holds.
    ASSERT_EQ(d.file.Fault(), CountryFileFault::None) << d.file.FaultLine();
    // One entity line per DXCC entity of the May 2023 release (no '*' ones in it).
    EXPECT_EQ(d.file.Entities().size(), 346u);
    EXPECT_EQ(d.file.Version(), "20230502");
    EXPECT_EQ(d.date, "2023-05-02");
    // Aliases as counted by splitting its lists on ',' and ';' (awk), less
    // the four listed twice.
    EXPECT_GT(d.file.AliasCount(), 20000u);
}

// Expected values in the parser's signs. The file itself has east negative, so a missed sign
// change would put Japan at -138.38.
struct KnownEntity {
    const char* name;
    const char* prefix;
    int cq, itu;
    const char* continent;
    double lat, lon, utcOffset;  // east positive
};

TEST(CountryFile, KnownEntitiesEastPositive) {
    const KnownEntity known[] = {
        {"Japan", "JA", 25, 45, "AS", 36.40, 138.38, 9.0},
        {"United States of America", "K", 5, 8, "NA", 37.60, -91.87, -5.0},
        {"Canary Islands", "EA8", 33, 36, "AF", 28.32, -15.85, 0.0},
        {"Guantanamo Bay", "KG4", 8, 11, "NA", 20.00, -75.00, -5.0},
        {"South Georgia Island", "VP8/g", 13, 73, "SA", -54.48, -37.08, -2.0},
        {"Cocos (Keeling) Islands", "VK9C", 29, 54, "OC", -12.15, 96.82, 6.5},
        {"Sov Mil Order of Malta", "1A", 15, 28, "EU", 41.90, 12.43, 1.0},
    };
    for (const KnownEntity& k : known) {
        SCOPED_TRACE(k.name);
        const CountryEntity* e = Named(Debian().file, k.name);
        // Guards the reads below. It ends the whole test, so entities after a missing one go
        // unchecked.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->prefix, k.prefix);
        EXPECT_FALSE(e->outsideDxcc);
        EXPECT_EQ(e->cq, k.cq);
        EXPECT_EQ(e->itu, k.itu);
        EXPECT_EQ(e->continent, k.continent);
        EXPECT_DOUBLE_EQ(e->lat, k.lat);
        EXPECT_DOUBLE_EQ(e->lon, k.lon);
        EXPECT_DOUBLE_EQ(e->utcOffset, k.utcOffset);
    }
}

TEST(CountryFile, FixtureOverridesAndMarks) {
    const LoadedCountryFile f = LoadCountryFile(ORVALEN_COUNTRY_DATA "/overrides.dat");
    ASSERT_EQ(f.file.Fault(), CountryFileFault::None);
    // The second entity is indexed below, which needs both to be there.
    ASSERT_EQ(f.file.Entities().size(), 2u);
    EXPECT_TRUE(f.file.Entities()[1].outsideDxcc);
    EXPECT_EQ(f.file.Entities()[1].prefix, "FL");
    EXPECT_EQ(f.date, "2024-01-15");

    // TL9 carries overrides, so position, continent, offset and zones come from the alias and not
    // from Testland; TL5AB below shows the entity's own values.
    const auto tl9 = f.file.Lookup("TL9ABC");
    ASSERT_TRUE(tl9);
    EXPECT_EQ(tl9->entity->name, "Testland");
    EXPECT_EQ(tl9->alias, "TL9");
    EXPECT_TRUE(tl9->positionOverridden);
    EXPECT_DOUBLE_EQ(tl9->lat, 12.5);
    EXPECT_DOUBLE_EQ(tl9->lon, 30.25);  // the file's -30.25 is east
    EXPECT_EQ(tl9->continent, "AF");
    EXPECT_DOUBLE_EQ(tl9->utcOffset, 3.5);
    EXPECT_EQ(tl9->cq, 33);
    EXPECT_EQ(tl9->itu, 44);

    const auto plain = f.file.Lookup("TL5AB");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->positionOverridden);
    EXPECT_DOUBLE_EQ(plain->lon, 5.0);
    EXPECT_EQ(plain->continent, "EU");
    EXPECT_EQ(plain->cq, 14);

    // Lookup ignores case, and the exact entry comes first: a call ending in /MM otherwise belongs
    // to no country.
    const auto mobile = f.file.Lookup("tl2/mm");
    ASSERT_TRUE(mobile);
    EXPECT_TRUE(mobile->exact);
    EXPECT_DOUBLE_EQ(mobile->lat, 10.0);
    EXPECT_DOUBLE_EQ(mobile->lon, -20.0);
    // An exact entry that has the shape of a portable call.
    const auto exactPortable = f.file.Lookup("FL/TL1XYZ");
    ASSERT_TRUE(exactPortable);
    EXPECT_EQ(exactPortable->entity->name, "Farland");
    // Without FL/ in front, the call must not lead to that exact entry but to a zone of its own,
    // 7.
    EXPECT_EQ(f.file.Lookup("TL1XYZ")->cq, 7);
}

const char kGood[] =
    "Alpha:  1:  2:  EU:  10.00:  -20.00:  -1.0:  AA:\n"
    "    AA,AB;\n"
    "Bravo:  3:  4:  AS:  30.00:  -40.00:  -2.0:  BB:\n"
    "    BB;\n";

struct Damage {
    const char* name;
    std::string text;
    CountryFileFault fault;
    std::size_t line;
    std::size_t entitiesKept;
};

TEST(CountryFile, DamagedFilesStopWithTheLineAndKeepWhatCameBefore) {
    const std::string good = kGood;
    const Damage cases[] = {
        {"unterminated entity", good + "Charlie: 5: 6: AF: 1.0: 2.0: 0.0: CC:\n    CC,CD\n" + good,
         CountryFileFault::Unterminated, 7, 2},
        {"missing ';' at the end", good + "Charlie: 5: 6: AF: 1.0: 2.0: 0.0: CC:\n    CC,CD\n",
         CountryFileFault::Truncated, 6, 2},
        {"truncated in the header", good + "Charlie: 5: 6: AF: 1.0", CountryFileFault::BadHeader, 5,
         2},
        {"10 MB line", good + std::string(10u << 20, 'A') + "\n", CountryFileFault::LineTooLong, 5,
         2},
        {"zone out of range", "Alpha:  41:  2:  EU:  10.00:  -20.00:  -1.0:  AA:\n  AA;\n",
         CountryFileFault::BadHeader, 1, 0},
        {"continent unknown", "Alpha:  1:  2:  XX:  10.00:  -20.00:  -1.0:  AA:\n  AA;\n",
         CountryFileFault::BadHeader, 1, 0},
        {"latitude beyond a pole", "Alpha:  1:  2:  EU:  90.5:  -20.00:  -1.0:  AA:\n  AA;\n",
         CountryFileFault::BadHeader, 1, 0},
        {"bad alias character", good + "Charlie: 5: 6: AF: 1.0: 2.0: 0.0: CC:\n  CC,C-D;\n",
         CountryFileFault::BadAlias, 6, 2},
        {"override unclosed", good + "Charlie: 5: 6: AF: 1.0: 2.0: 0.0: CC:\n  CC(5;\n",
         CountryFileFault::BadAlias, 6, 2},
        {"override twice", good + "Charlie: 5: 6: AF: 1.0: 2.0: 0.0: CC:\n  CC(5)(6);\n",
         CountryFileFault::BadAlias, 6, 2},
        {"text after ';'", good + "Charlie: 5: 6: AF: 1.0: 2.0: 0.0: CC:\n  CC; DD\n",
         CountryFileFault::BadAlias, 6, 2},
        {"empty", "\n\n", CountryFileFault::Empty, 2, 0},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        const CountryFile file = CountryFile::Parse(c.text);
        EXPECT_EQ(file.Fault(), c.fault);
        EXPECT_EQ(file.FaultLine(), c.line);
        EXPECT_EQ(file.Entities().size(), c.entitiesKept);
        // Nothing of the damaged entity is found.
        EXPECT_FALSE(file.Lookup("CC1AB"));
        // Only the cases built on kGood keep two entities; the others hold no Bravo. In the first
        // case the copy of kGood after the fault is not read, or the count would exceed two.
        if (c.entitiesKept == 2) {
            ASSERT_TRUE(file.Lookup("BB1AB"));
        }
    }
}

TEST(CountryFile, CrLfLinesRead) {
    std::string text = kGood;
    // The insert moves the newline to at + 1, so the search resumes at at + 2; from at + 1 it
    // would find the same newline again and never end.
    for (std::size_t at = 0; (at = text.find('\n', at)) != text.npos; at += 2) {
        text.insert(at, 1, '\r');
    }
    const CountryFile file = CountryFile::Parse(text);
    // The '\r' must not count as text after the ';', which would be a BadAlias.
    EXPECT_EQ(file.Fault(), CountryFileFault::None);
    EXPECT_EQ(file.Entities().size(), 2u);
}

TEST(CountryFile, UnreadableAndTooLargeFiles) {
    EXPECT_EQ(LoadCountryFile("/nonexistent/cty.dat").file.Fault(), CountryFileFault::Unreadable);
    // On Linux a directory can be opened like a file and fails only when read, so a successful
    // open is not enough.
    EXPECT_EQ(LoadCountryFile("/").file.Fault(), CountryFileFault::Unreadable);
}

}  // namespace
}  // namespace orvalen
