// Any bytes as the settings file. The program's entries and the port map are
// read, one integer and one text are written back, and then the store must
// give back exactly what was written, keep every other entry as it was, and
// leave a file that a fresh store reads the same way.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "platform/linux/ini_profile_store.h"

using namespace orvalen;

namespace {

struct Entry {
    std::string_view section;
    std::string_view name;
    bool integer;
    int fallback;  // the program's default for an integer
};

// Every entry of the settings table, integers first, then the port map the
// program reads and never writes.
constexpr std::array<std::string_view, 12> kPortNames = {
    "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
};
constexpr std::size_t kIntegerEntries = std::size(kIntSettings);
constexpr std::size_t kTextEntries = std::size(kTextSettings);
constexpr std::size_t kEntryCount = kIntegerEntries + kTextEntries + kPortNames.size();
constexpr std::array<Entry, kEntryCount> kEntries = [] {
    std::array<Entry, kEntryCount> entries{};
    std::size_t n = 0;
    for (const IntSetting& s : kIntSettings) {
        entries[n++] = {s.section, s.entry, true, s.defaultValue};
    }
    for (const TextSetting& s : kTextSettings) {
        entries[n++] = {s.section, s.entry, false, 0};
    }
    for (const std::string_view name : kPortNames) {
        entries[n++] = {kPortsSection, name, false, 0};
    }
    return entries;
}();

// Prefixes for the written text; the input adds arbitrary bytes behind them.
const std::array<std::string_view, 9> kAwkwardTexts = {
    std::string_view(""),
    std::string_view("  blanks around\t"),
    std::string_view("\"quoted\" and \\back\\slashed"),
    std::string_view("line\nfeed\rreturn\r\n"),
    std::string_view("nul\0inside", 10),
    std::string_view("\xE9t\xE9 in 8 bits"),                  // not UTF-8
    std::string_view("Butée \xED\xA0\x80 \xF4\x90\x80\x80"),  // surrogate, above U+10FFFF
    std::string_view("[Contexte]\nLocal=AA00AA"),
    std::string_view("=;#\x7F\x01\\x4"),
};
constexpr std::size_t kTextTail = 24;  // input bytes appended to the prefix

// The store refuses files above 1 MiB; inputs stay far below.
constexpr std::size_t kMaxInput = 64 * 1024;

// The first two and the last four input bytes steer the writes, so that the front
// of a seed still reads as an INI file.
constexpr std::size_t kSteerBytes = 6;

struct Snapshot {
    std::array<std::string, kEntryCount> texts;
    std::array<unsigned, kEntryCount> integers{};
    bool operator==(const Snapshot&) const = default;
};

// What a missing text entry reads as.
constexpr std::string_view kMissing = "(missing)";

Snapshot Read(IniProfileStore& store) {
    Snapshot s;
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        const Entry& e = kEntries[i];
        s.texts[i] = store.GetProfileString(e.section, e.name, kMissing);
        if (e.integer) {
            s.integers[i] = store.GetProfileInt(e.section, e.name, e.fallback);
        }
    }
    return s;
}

// A private folder on tmpfs when there is one (every write syncs the file),
// removed at exit and also when an invariant fails.
std::filesystem::path g_folder;

void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "store invariant broken: %s\n", what);
        RemoveFolder();
        std::abort();
    }
}

std::filesystem::path MakeStoreFile() {
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/orvalen-fuzz-store-XXXXXX";
    Check(::mkdtemp(pattern.data()) != nullptr, "private folder");
    g_folder = pattern;
    std::atexit(RemoveFolder);
    return g_folder / "orvalen.ini";
}

void Fill(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0, "open the input file");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        Check(n > 0, "write the input file");
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Only the store file itself: a replacement leaves no temporary behind.
bool HoldsOnlyTheFile(const std::filesystem::path& file) {
    DIR* dir = ::opendir(g_folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    int others = 0;
    bool found = false;
    while (const dirent* d = ::readdir(dir)) {
        const std::string_view name = d->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (name == file.filename().native()) {
            found = true;
        } else {
            ++others;
        }
    }
    ::closedir(dir);
    return found && others == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) {
        return 0;
    }
    static const std::filesystem::path file = MakeStoreFile();
    Fill(file, data, size);

    const auto steer = [&](std::size_t i) -> std::uint8_t {
        return size >= kSteerBytes ? (i < 2 ? data[i] : data[size - kSteerBytes + i]) : 0;
    };
    const std::size_t intIndex = steer(0) % kIntegerEntries;
    const std::size_t textIndex = kIntegerEntries + steer(1) % kTextEntries;
    const int value = std::bit_cast<int>(static_cast<std::uint32_t>(
        steer(2) | steer(3) << 8 | steer(4) << 16 | static_cast<std::uint32_t>(steer(5)) << 24));
    std::string text(kAwkwardTexts[steer(2) % kAwkwardTexts.size()]);
    text.append(reinterpret_cast<const char*>(data), std::min(size, kTextTail));

    IniProfileStore store(file);
    Snapshot expected = Read(store);

    const Entry& intEntry = kEntries[intIndex];
    const Entry& textEntry = kEntries[textIndex];
    Check(store.WriteProfileInt(intEntry.section, intEntry.name, value), "integer write refused");
    Check(store.WriteProfileString(textEntry.section, textEntry.name, text), "text write refused");
    expected.integers[intIndex] = static_cast<unsigned>(value);
    expected.texts[intIndex] = std::to_string(value);
    expected.texts[textIndex] = text;

    const Snapshot after = Read(store);
    for (std::size_t i = 0; i < kEntryCount; ++i) {
        if (after.texts[i] != expected.texts[i] || after.integers[i] != expected.integers[i]) {
            const Entry& e = kEntries[i];
            std::fprintf(stderr, "entry [%.*s] %.*s differs after the writes\n",
                         static_cast<int>(e.section.size()), e.section.data(),
                         static_cast<int>(e.name.size()), e.name.data());
        }
    }
    Check(after == expected, "written entries read back, others unchanged");

    IniProfileStore fresh(file);
    Check(Read(fresh) == expected, "a fresh store reads the file the same way");
    Check(HoldsOnlyTheFile(file), "no temporary file left beside the store");
    return 0;
}
