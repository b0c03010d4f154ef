/*
 * Runs IniProfileStore against real files in a temporary folder and checks what it reads, what
 * bytes it leaves on disk and which errors it gives. The usual path is to prepare a file, build a
 * store on it, write through the store and compare the whole file or read it back through a second
 * store. Single writes reach the disk at once; between BeginWrites and CommitWrites they are held
 * and land as one replacement. A file refused when the store is built keeps that store from
 * writing, even if a readable file takes its place. Inode numbers tell a replaced file from an
 * untouched one.
 */
#include "platform/linux/ini_profile_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace orvalen;

namespace fs = std::filesystem;

namespace {

// Makes a uniquely named folder and deletes it with all its content on destruction, so an object
// must outlive the use of each path inside it.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "orvalen-store-XXXXXX").string();
        // mkdtemp replaces the X's in the buffer it is given, hence a writable string, and returns
        // that same buffer; m_path takes its copy before the string goes.
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }

  private:
    fs::path m_path;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, std::string_view text) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. An existing file is truncated in place and keeps its inode.
    std::ofstream(file, std::ios::binary) << text;
}

class StoreTest : public ::testing::Test {
  protected:
    // The subfolder does not exist until Prepare or a store makes it, so a test that writes
    // without Prepare also covers its creation.
    fs::path File() const { return m_folder.Path() / "orvalen" / "orvalen.ini"; }
    void Prepare(std::string_view text) {
        fs::create_directories(File().parent_path());
        WriteAll(File(), text);
    }
    TempFolder m_folder;
};

}  // namespace

TEST(ProfileFilePath, FollowsXdgAndHome) {
    struct Case {
        const char* program;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The program's base name gives both the folder and the file name. XDG's folder counts when it
    // is absolute; unset, empty or relative, it gives way to .config under HOME, and with neither
    // the path is empty.
    const Case cases[] = {
        {"/usr/bin/orvalen", "/cfg", "/home/u", "/cfg/orvalen/orvalen.ini"},
        {"orvalen", nullptr, "/home/u", "/home/u/.config/orvalen/orvalen.ini"},
        {"./build/orvalen-dev", "", "/home/u", "/home/u/.config/orvalen-dev/orvalen-dev.ini"},
        {"orvalen", "relative/cfg", "/home/u", "/home/u/.config/orvalen/orvalen.ini"},
        {"orvalen", nullptr, nullptr, ""},
        {"orvalen", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProfileFilePath(c.program, c.xdg, c.home).string(), c.expected)
            << c.program << " " << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(StoreTest, MissingFileGivesDefaults) {
    IniProfileStore store(File());
    EXPECT_EQ(store.GetProfileInt("GPS", "Port", 1), 1u);
    // The result is unsigned, so a default of -5 comes back as 4294967291 with the same bits.
    EXPECT_EQ(store.GetProfileInt("Moteur", "Butée", -5), static_cast<unsigned>(-5));
    EXPECT_EQ(store.GetProfileString("Compas", "Image", "mobile.emf"), "mobile.emf");
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(StoreTest, IntegersAreReadBitForBitOrGiveTheDefault) {
    Prepare(
        "[Moteur]\n"
        "text=mobile.emf\n"
        "minus1=-1\n"
        "max=4294967295\n"
        "over=4294967296\n"
        "min=-2147483648\n"
        "under=-2147483649\n"
        "blanks=  42  \n"
        "plus=+7\n"
        "empty=\n"
        "hex=0x10\n"
        "tail=12abc\n"
        "quoted=\"5\"\n");
    IniProfileStore store(File());
    // No row holds 77, so this result shows that the text was refused. Accepted numbers run from
    // -2147483648 to 4294967295, signed or unsigned: -1 gives 0xFFFFFFFF, while 4294967296 is one
    // too many. Quotes or trailing letters refuse the whole value; no leading part is used.
    constexpr int kFallback = 77;
    const struct {
        const char* entry;
        unsigned expected;
    } cases[] = {
        {"text", kFallback},    {"minus1", 0xFFFFFFFFu},
        {"max", 0xFFFFFFFFu},   {"over", kFallback},
        {"min", 0x80000000u},   {"under", kFallback},
        {"blanks", 42},         {"plus", 7},
        {"empty", kFallback},   {"hex", kFallback},
        {"tail", kFallback},    {"quoted", kFallback},
        {"missing", kFallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.GetProfileInt("Moteur", c.entry, kFallback), c.expected) << c.entry;
    }
}

TEST_F(StoreTest, NamesMatchWithoutRegardToAsciiCase) {
    Prepare("[gps]\nPORT=3\n[Moteur]\nButée=45\n");
    IniProfileStore store(File());
    EXPECT_EQ(store.GetProfileInt("GPS", "Port", 1), 3u);
    EXPECT_EQ(store.GetProfileInt("Moteur", "Butée", 180), 45u);
    // Case folding covers ASCII letters; é and e are different bytes, so this name is not found.
    EXPECT_EQ(store.GetProfileInt("Moteur", "Butee", 180), 180u);
}

TEST_F(StoreTest, AnExistingEmptyTextIsEmpty) {
    Prepare("[Compas]\nImage=\n");
    IniProfileStore store(File());
    EXPECT_EQ(store.GetProfileString("Compas", "Image", "mobile.emf"), "");
    EXPECT_EQ(store.GetProfileString("Compas", "Other", "mobile.emf"), "mobile.emf");
    EXPECT_EQ(store.GetProfileString("Nowhere", "Image", "mobile.emf"), "mobile.emf");
}

TEST_F(StoreTest, AnyTextRoundTrips) {
    const std::string texts[] = {
        "",
        "mobile.emf",
        "  leading and trailing\t",
        "a=b;c [d] #e",
        "[Section]",
        "; not a comment",
        "/home/élodie/boussole 北.emf",
        "\"quoted\"",
        "back\\slash \\x41",
        "line\nbreak\r\x01\x7F",
        "\xE9t\xE9",                               // Windows-1252, not UTF-8
        "\xED\xA0\x80 \xF4\x90\x80\x80 \xC0\xAF",  // surrogate, above U+10FFFF, overlong
    };
    {
        // This store ends with the block; the second one must load everything from disk, so the
        // comparison covers the file's encoding and not values still in memory.
        IniProfileStore store(File());
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            ASSERT_TRUE(store.WriteProfileString("Compas", "T" + std::to_string(i), texts[i]));
        }
    }
    IniProfileStore reread(File());
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(reread.GetProfileString("Compas", "T" + std::to_string(i), "?"), texts[i])
            << "text " << i;
    }
    // Plain texts stay readable as they are; only the awkward ones are quoted.
    const std::string file = ReadAll(File());
    EXPECT_NE(file.find("\nT1=mobile.emf\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nT6=/home/élodie/boussole 北.emf\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nT2=\"  leading and trailing\\t\"\n"), std::string::npos) << file;
    // A lone 0xE9 is not valid UTF-8, so it is written as the escape \xE9 inside quotes; the é of
    // T6 is proper UTF-8 and stays bare.
    EXPECT_NE(file.find("\nT10=\"\\xE9t\\xE9\"\n"), std::string::npos) << file;
}

TEST_F(StoreTest, IntegersAreWrittenSigned) {
    IniProfileStore store(File());
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", -1));
    ASSERT_TRUE(store.WriteProfileInt("Moteur", "Butée", 180));
    EXPECT_EQ(ReadAll(File()), "[GPS]\nPort=-1\n\n[Moteur]\nButée=180\n");
    EXPECT_EQ(IniProfileStore(File()).GetProfileInt("GPS", "Port", 1), 0xFFFFFFFFu);
}

TEST_F(StoreTest, WritesKeepEverythingElseInOrder) {
    Prepare(
        "\xEF\xBB\xBF; written by hand\r\n"
        "orphan=before any section\r\n"
        "[Ports]\r\n"
        "COM1=/dev/ttyUSB0\r\n"
        "this line is malformed\r\n"
        "[Moteur]\r\n"
        "# the end stop\r\n"
        "Butée = 90\r\n"
        "Port=2\r\n"
        "\r\n"
        "[Unknown]\r\n"
        "keep=me");
    IniProfileStore store(File());
    EXPECT_EQ(store.GetProfileString("Ports", "COM1", ""), "/dev/ttyUSB0");
    EXPECT_EQ(store.GetProfileInt("Moteur", "Butée", 180), 90u);
    // The entry is rewritten in its place without the blanks around the equals sign. Rotation,
    // being new, goes after the section's last entry and before the blank line; Contexte needs a
    // new section at the end, so keep=me first gets the line end it lacked.
    ASSERT_TRUE(store.WriteProfileInt("Moteur", "Butée", 270));
    ASSERT_TRUE(store.WriteProfileInt("Moteur", "Rotation", 0));
    ASSERT_TRUE(store.WriteProfileString("Contexte", "Local", "JN18AP"));
    // Line ends stay as read; new lines end as the first line does.
    EXPECT_EQ(ReadAll(File()),
              "\xEF\xBB\xBF; written by hand\r\n"
              "orphan=before any section\r\n"
              "[Ports]\r\n"
              "COM1=/dev/ttyUSB0\r\n"
              "this line is malformed\r\n"
              "[Moteur]\r\n"
              "# the end stop\r\n"
              "Butée=270\r\n"
              "Port=2\r\n"
              "Rotation=0\r\n"
              "\r\n"
              "[Unknown]\r\n"
              "keep=me\n"
              "\r\n"
              "[Contexte]\r\n"
              "Local=JN18AP\r\n");
}

TEST_F(StoreTest, ACarriageReturnLeftInALineSurvivesOtherWrites) {
    // A line ending in CR CR LF keeps one CR in its value and loses nothing
    // when another entry is written.
    Prepare("[Contexte]\nCorres=\r\r\n[X]\r\nk=v\n");
    // The values are read before the write and used as the expectation, so the test holds whatever
    // the reader makes of the extra CR, provided a write does not change it.
    const std::string corres = IniProfileStore(File()).GetProfileString("Contexte", "Corres", "?");
    const std::string k = IniProfileStore(File()).GetProfileString("X", "k", "?");
    IniProfileStore store(File());
    ASSERT_TRUE(store.WriteProfileString("Contexte", "Local", "JN18AP"));
    IniProfileStore again(File());
    EXPECT_EQ(again.GetProfileString("Contexte", "Corres", "?"), corres);
    EXPECT_EQ(again.GetProfileString("X", "k", "?"), k);
    EXPECT_EQ(again.GetProfileString("Contexte", "Local", "?"), "JN18AP");
}

TEST_F(StoreTest, ReplacesTheFileAtomicallyAndOnlyWhenItChanges) {
    IniProfileStore store(File());
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 1));
    struct stat folder {};
    ASSERT_EQ(::stat(File().parent_path().c_str(), &folder), 0);
    // The store made this folder itself and gave access to its owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);

    struct stat first {};
    ASSERT_EQ(::stat(File().c_str(), &first), 0);
    // A mode unlike the one a new private file would get: the replacement below must carry 0640
    // over from the old file. chmod does not change the inode.
    ASSERT_EQ(::chmod(File().c_str(), 0640), 0);
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 1));  // same value
    struct stat same {};
    ASSERT_EQ(::stat(File().c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, first.st_ino);

    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 2));
    struct stat replaced {};
    ASSERT_EQ(::stat(File().c_str(), &replaced), 0);
    EXPECT_NE(replaced.st_ino, first.st_ino);  // renamed over, not rewritten in place
    EXPECT_EQ(replaced.st_mode & 0777, 0640u);
    EXPECT_EQ(ReadAll(File()), "[GPS]\nPort=2\n");
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(File().parent_path()), {}), 1);
}

TEST_F(StoreTest, EditsMadeWhileRunningSurviveAWrite) {
    Prepare("[GPS]\nPort=1\n");
    IniProfileStore store(File());
    // The store was built before this edit. The write has to load the file again and change just
    // its own entry, or the Ports section would be lost.
    WriteAll(File(), "[GPS]\nPort=1\n[Ports]\nLPT1=/dev/parport0\n");
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 3));
    EXPECT_EQ(ReadAll(File()), "[GPS]\nPort=3\n[Ports]\nLPT1=/dev/parport0\n");
}

TEST_F(StoreTest, AWriteThroughALinkReplacesItsTarget) {
    // The target lies in another folder than the link. Renaming a new file onto the link's own
    // path would destroy the link and leave the target at Port=1.
    const fs::path real = m_folder.Path() / "dotfiles.ini";
    WriteAll(real, "[GPS]\nPort=1\n");
    fs::create_directories(File().parent_path());
    fs::create_symlink(real, File());
    IniProfileStore store(File());
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 4));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadAll(real), "[GPS]\nPort=4\n");
}

TEST_F(StoreTest, AFileThatCannotBeReadGivesDefaultsAndIsNeverOverwritten) {
    // Too large to be a settings file.
    std::string huge = "[GPS]\nPort=3\n";
    // 2u << 20 is 2097152 semicolons, all one comment line. The valid Port=3 above it must still
    // not be used, since a file over the size limit is refused whole.
    huge.append(2u << 20, ';');
    Prepare(huge);
    {
        IniProfileStore store(File());
        EXPECT_EQ(store.GetProfileInt("GPS", "Port", 1), 1u);
        EXPECT_FALSE(store.WriteProfileInt("GPS", "Port", 2));
    }
    EXPECT_EQ(ReadAll(File()), huge);

    // Not a file at all.
    fs::remove(File());
    fs::create_directory(File());
    IniProfileStore folder(File());
    EXPECT_EQ(folder.GetProfileString("Compas", "Image", "mobile.emf"), "mobile.emf");
    EXPECT_FALSE(folder.WriteProfileString("Compas", "Image", "x.emf"));
    EXPECT_TRUE(fs::is_directory(File()));
}

TEST_F(StoreTest, AFileSetAsideAtStartSaysWhyAndIsNotReplacedOnceItCouldBeRead) {
    const struct {
        const char* name;
        void (*prepare)(const fs::path& file);
        int refused;
    } cases[] = {
        {"missing: the first run", [](const fs::path&) {}, 0},
        {"a link whose target is not made yet",
         [](const fs::path& file) { fs::create_symlink("elsewhere.ini", file); }, 0},
        {"too large", [](const fs::path& file) { WriteAll(file, std::string(2u << 20, ';')); },
         EFBIG},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, EISDIR},
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         EINVAL},
        {"no right to read",
         [](const fs::path& file) {
             WriteAll(file, "[GPS]\nPort=3\n");
             fs::permissions(file, fs::perms::none);
         },
         ::geteuid() == 0 ? 0 : EACCES},  // root reads it all the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.Path() / "orvalen.ini";
        c.prepare(file);
        IniProfileStore store(file);
        EXPECT_EQ(store.RefusedAtStart(), c.refused);
        if (c.refused == 0) {
            continue;
        }
        // Whatever is there by the end of the run, the run's defaults do not replace it.
        std::error_code ec;
        fs::remove_all(file, ec);
        // A good file now stands at the path, so a store that merely tried again would succeed. It
        // must remember the error from its start and give it at the commit.
        WriteAll(file, "[GPS]\nPort=3\n");
        store.BeginWrites();
        store.WriteProfileInt("GPS", "Port", 1);
        EXPECT_EQ(store.CommitWrites(), c.refused);
        EXPECT_FALSE(store.WriteProfileInt("GPS", "Port", 1));
        EXPECT_EQ(ReadAll(file), "[GPS]\nPort=3\n");
    }
}

TEST_F(StoreTest, RefusesWhatItCannotWrite) {
    IniProfileStore store(File());
    // Some of these names would not survive being written: a bracket would end the section header
    // early, an equals sign would split the name and a line feed would start a new line.
    EXPECT_FALSE(store.WriteProfileInt("Bad]Name", "Port", 1));
    EXPECT_FALSE(store.WriteProfileInt("GPS", "a=b", 1));
    EXPECT_FALSE(store.WriteProfileInt("GPS", " Port", 1));
    EXPECT_FALSE(store.WriteProfileInt("GPS", "", 1));
    EXPECT_FALSE(store.WriteProfileInt("GPS", "new\nline", 1));
    EXPECT_FALSE(fs::exists(File()));

    // The folder cannot be made: a file stands where it should be.
    WriteAll(m_folder.Path() / "orvalen", "");
    EXPECT_FALSE(store.WriteProfileInt("GPS", "Port", 1));
    EXPECT_FALSE(IniProfileStore("").WriteProfileInt("GPS", "Port", 1));
}

TEST_F(StoreTest, ABatchIsOneReplacementOfTheFileAsItIsAtItsStart) {
    Prepare("[GPS]\nPort=1\n");
    IniProfileStore store(File());
    WriteAll(File(), "[GPS]\nPort=1\n[Ports]\nCOM1=/dev/ttyUSB0\n");  // a hand edit meanwhile
    struct stat before {};
    ASSERT_EQ(::stat(File().c_str(), &before), 0);

    // The batch starts from the file as it is now, not as it was when the store was built, so COM1
    // survives the commit.
    store.BeginWrites();
    EXPECT_TRUE(store.WriteProfileInt("GPS", "Port", 2));
    EXPECT_TRUE(store.WriteProfileString("Contexte", "Local", "JN18AP"));
    // A last write of the value already there takes nothing back.
    EXPECT_TRUE(store.WriteProfileInt("GPS", "Port", 2));
    EXPECT_EQ(store.GetProfileInt("GPS", "Port", 0), 2u);  // the batch reads its own writes
    // Nothing may touch the file before the commit; the unchanged inode below also rules out a
    // replacement with equal bytes.
    EXPECT_EQ(ReadAll(File()), "[GPS]\nPort=1\n[Ports]\nCOM1=/dev/ttyUSB0\n");
    struct stat during {};
    ASSERT_EQ(::stat(File().c_str(), &during), 0);
    EXPECT_EQ(during.st_ino, before.st_ino);

    EXPECT_EQ(store.CommitWrites(), 0);
    EXPECT_EQ(ReadAll(File()),
              "[GPS]\nPort=2\n[Ports]\nCOM1=/dev/ttyUSB0\n\n[Contexte]\nLocal=JN18AP\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(File().parent_path()), {}), 1);
}

TEST_F(StoreTest, AFailedCommitGivesTheErrorAndLeavesTheFile) {
    const struct {
        const char* name;
        void (*prepare)(const fs::path& file);
        int error;
    } cases[] = {
        {"a file where the folder should be",
         [](const fs::path& file) { WriteAll(file.parent_path(), "not a folder"); }, ENOTDIR},
        {"a folder where the file should be",
         [](const fs::path& file) { fs::create_directories(file); }, EISDIR},
        {"a file too large to be ours",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path());
             WriteAll(file, std::string(2u << 20, ';'));
         },
         EFBIG},
        {"a link that points at itself",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path());
             // The target is the link's own file name, resolved in the link's folder, so following
             // it leads back to itself without end.
             fs::create_symlink(file.filename(), file);
         },
         ELOOP},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path file = folder.Path() / "orvalen" / "orvalen.ini";
        c.prepare(file);
        std::error_code ec;
        // symlink_status looks at the link itself; status would follow it and fail on the looping
        // one. The size is taken for regular files alone, as it has no set meaning for a folder.
        const auto kind = fs::symlink_status(file, ec).type();
        const auto size = fs::is_regular_file(file, ec) ? fs::file_size(file) : 0;

        IniProfileStore store(file);
        store.BeginWrites();
        store.WriteProfileInt("GPS", "Port", 2);
        EXPECT_EQ(store.CommitWrites(), c.error) << c.name;
        EXPECT_EQ(store.Location(), file.string());
        EXPECT_EQ(fs::symlink_status(file, ec).type(), kind) << c.name;
        if (fs::is_regular_file(file, ec)) {
            EXPECT_EQ(fs::file_size(file), size) << c.name;
        }
    }
}

TEST_F(StoreTest, ADanglingLinkGetsItsTargetMadeAndStaysALink) {
    fs::create_directories(File().parent_path());
    fs::create_symlink("../dotfiles/orvalen.ini", File());  // relative to the link's folder
    IniProfileStore store(File());
    // The link resolves to dotfiles next to the orvalen folder. That folder does not exist either,
    // so the write has to make it before the file.
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 3));
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(ReadAll(m_folder.Path() / "dotfiles" / "orvalen.ini"), "[GPS]\nPort=3\n");
}

TEST_F(StoreTest, StaleTemporaryFilesOfOursAreRemovedAtTheNextWrite) {
    Prepare("[GPS]\nPort=1\n");
    const fs::path folder = File().parent_path();
    const auto age = [](const fs::path& file, int seconds) {
        // utimensat takes the access time, then the modification time; both are set back so that
        // the file looks old without waiting.
        const timespec times[2] = {{::time(nullptr) - seconds, 0}, {::time(nullptr) - seconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    // These names have the form of the store's temporary files: the full file name, a dot and six
    // letters or digits. The kept names each miss one condition: too recent, seven characters,
    // hyphens, another file's name, or three characters.
    const char* stale[] = {"orvalen.ini.a1B2c3", "orvalen.ini.ZZZZZZ"};
    const char* kept[] = {"orvalen.ini.recent",  // a write that may still run
                          "orvalen.ini.toolong", "orvalen.ini.a-b-c1", "other.ini.a1B2c3",
                          "orvalen.ini.bak"};
    for (const char* name : stale) {
        WriteAll(folder / name, "half");
        age(folder / name, 120);
    }
    for (const char* name : kept) {
        WriteAll(folder / name, "keep");
        // Comparing through string_view compares the text, where == on two char pointers would
        // compare addresses. The age limit must lie between 10 and 120 seconds for both lists to
        // hold.
        age(folder / name, std::string_view(name) == "orvalen.ini.recent" ? 10 : 120);
    }
    IniProfileStore store(File());
    ASSERT_TRUE(store.WriteProfileInt("GPS", "Port", 2));
    for (const char* name : stale) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
}
