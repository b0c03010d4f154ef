#include "platform/linux/ini_profile_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace orvalen {

namespace {

// A settings file is a few hundred bytes; anything far larger is not ours
// and is left alone rather than read into memory.
constexpr std::size_t kMaxFileSize = 1u << 20;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

enum class LineKind { Other, Section, Entry };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::string_view raw;  // an entry's value as written, blanks trimmed
};

// Lines keep their carriage return so that an untouched line is written back
// byte for byte; one belongs to the line end, not to the value.
std::string_view WithoutLineEnd(std::string_view line) {
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

ParsedLine ParseLine(std::string_view line) {
    const std::string_view t = Trim(WithoutLineEnd(line));
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        return {};
    }
    if (t.front() == '[') {
        if (t.size() < 2 || t.back() != ']') {
            return {};
        }
        return {LineKind::Section, Trim(t.substr(1, t.size() - 2)), {}};
    }
    const auto eq = t.find('=');
    if (eq == std::string_view::npos || Trim(t.substr(0, eq)).empty()) {
        return {};
    }
    return {LineKind::Entry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool HasControlByte(std::string_view s) {
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            return true;
        }
    }
    return false;
}

// Length of the well-formed UTF-8 sequence at s[i], 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        hi = b0 == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (s.size() - i < n) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) {
            return 0;
        }
    }
    return n;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

void AppendHexEscape(std::string& out, unsigned char b) {
    out += "\\x";
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0x0F];
}

// The value as it goes after "entry=": bare when that reads back unchanged.
std::string EncodeText(std::string_view value) {
    const bool bare = Trim(value).size() == value.size() &&
                      (value.empty() || value.front() != '"') && !HasControlByte(value) &&
                      IsUtf8(value);
    if (bare) {
        return std::string(value);
    }
    std::string out = "\"";
    for (std::size_t i = 0; i < value.size();) {
        const char c = value[i];
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default: {
                if (u < 0x20 || u == 0x7F) {
                    AppendHexEscape(out, u);
                    break;
                }
                const std::size_t n = Utf8SequenceLength(value, i);
                if (n == 0) {
                    AppendHexEscape(out, u);
                    break;
                }
                out.append(value.substr(i, n));
                i += n;
                continue;
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A quoted value with its escapes undone; nullopt when it is not one.
std::optional<std::string> DecodeQuoted(std::string_view raw) {
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') {
        return std::nullopt;
    }
    std::string out;
    const std::size_t end = raw.size() - 1;
    for (std::size_t i = 1; i < end; ++i) {
        const char c = raw[i];
        if (c == '"') {
            return std::nullopt;  // a quote that ends the text early
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= end) {
            return std::nullopt;
        }
        switch (raw[i]) {
            case '"':
            case '\\':
                out += raw[i];
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 'x': {
                if (end - i < 3) {
                    return std::nullopt;
                }
                const int hi = HexValue(raw[i + 1]);
                const int lo = HexValue(raw[i + 2]);
                if (hi < 0 || lo < 0) {
                    return std::nullopt;
                }
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Anything from -2^31 to 2^32 - 1 in decimal, kept as its 32 bits.
std::optional<unsigned> ParseStoredInt(std::string_view raw) {
    bool negative = false;
    if (!raw.empty() && (raw.front() == '-' || raw.front() == '+')) {
        negative = raw.front() == '-';
        raw.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    const char* const end = raw.data() + raw.size();
    const auto [ptr, ec] = std::from_chars(raw.data(), end, magnitude);
    if (raw.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    constexpr unsigned long long kMaxUnsigned = 0xFFFFFFFFull;
    constexpr unsigned long long kMaxNegative = 0x80000000ull;
    if (negative) {
        if (magnitude > kMaxNegative) {
            return std::nullopt;
        }
        return static_cast<unsigned>(0x100000000ull - magnitude);
    }
    if (magnitude > kMaxUnsigned) {
        return std::nullopt;
    }
    return static_cast<unsigned>(magnitude);
}

bool WritableSectionName(std::string_view name) {
    return !name.empty() && Trim(name).size() == name.size() && !HasControlByte(name) &&
           name.find(']') == std::string_view::npos;
}

bool WritableEntryName(std::string_view name) {
    return !name.empty() && Trim(name).size() == name.size() && !HasControlByte(name) &&
           name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '#' &&
           name.front() != '[';
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the missing folders of `dir`, each private to the user.
bool MakeFolders(const std::filesystem::path& dir) {
    std::error_code ec;
    if (dir.empty() || std::filesystem::is_directory(dir, ec)) {
        return true;
    }
    if (!MakeFolders(dir.parent_path())) {
        return false;
    }
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

std::filesystem::path ProfileFilePath(std::string_view programFile, const char* xdgConfigHome,
                                      const char* home) {
    std::string name(programFile.substr(programFile.find_last_of('/') + 1));
    if (name.empty()) {
        name = "orvalen";
    }
    std::filesystem::path base;
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        base = xdgConfigHome;
    } else if (home != nullptr && home[0] != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        return {};
    }
    return base / name / (name + ".ini");
}

std::filesystem::path DefaultProfileFilePath(std::string_view programFile) {
    const char* home = std::getenv("HOME");
    std::string fromPasswd;
    if (home == nullptr || home[0] == '\0') {
        passwd entry{};
        passwd* found = nullptr;
        std::string buffer(16384, '\0');
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            fromPasswd = found->pw_dir;
            home = fromPasswd.c_str();
        }
    }
    return ProfileFilePath(programFile, std::getenv("XDG_CONFIG_HOME"), home);
}

IniProfileStore::IniProfileStore(std::filesystem::path file) : m_file(std::move(file)) {
    ReadFile();
}

IniProfileStore::Load IniProfileStore::ReadFile() {
    const int fd =
        m_file.empty() ? -1 : ::open(m_file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (m_file.empty() || errno == ENOENT) {
            m_lines.clear();
            m_bom = false;
            return Load::Missing;
        }
        return Load::Failed;
    }
    struct stat st {};
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    while (ok) {
        char chunk[4096];
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
        ok = text.size() <= kMaxFileSize;
    }
    ::close(fd);
    if (!ok) {
        return Load::Failed;
    }
    m_lines.clear();
    std::string_view rest = text;
    m_bom = rest.starts_with(kBom);
    if (m_bom) {
        rest.remove_prefix(kBom.size());
    }
    while (!rest.empty()) {
        const auto nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
        m_lines.emplace_back(line);
    }
    m_crlf = !m_lines.empty() && m_lines.front().ends_with('\r');
    return Load::Ok;
}

std::optional<std::string_view> IniProfileStore::FindRaw(std::string_view section,
                                                         std::string_view entry) const {
    bool inSection = false;
    for (const std::string& line : m_lines) {
        const ParsedLine p = ParseLine(line);
        if (p.kind == LineKind::Section) {
            inSection = SameName(p.name, section);
        } else if (p.kind == LineKind::Entry && inSection && SameName(p.name, entry)) {
            return p.raw;
        }
    }
    return std::nullopt;
}

unsigned IniProfileStore::GetProfileInt(std::string_view section, std::string_view entry,
                                        int fallback) {
    const auto raw = FindRaw(section, entry);
    const auto value = raw ? ParseStoredInt(*raw) : std::nullopt;
    return value ? *value : static_cast<unsigned>(fallback);
}

std::string IniProfileStore::GetProfileString(std::string_view section, std::string_view entry,
                                              std::string_view fallback) {
    const auto raw = FindRaw(section, entry);
    if (!raw) {
        return std::string(fallback);
    }
    if (auto quoted = DecodeQuoted(*raw)) {
        return std::move(*quoted);
    }
    return std::string(*raw);
}

bool IniProfileStore::WriteProfileInt(std::string_view section, std::string_view entry, int value) {
    return WriteRaw(section, entry, std::to_string(value));
}

bool IniProfileStore::WriteProfileString(std::string_view section, std::string_view entry,
                                         std::string_view value) {
    return WriteRaw(section, entry, EncodeText(value));
}

bool IniProfileStore::WriteRaw(std::string_view section, std::string_view entry,
                               const std::string& raw) {
    if (m_file.empty() || !WritableSectionName(section) || !WritableEntryName(entry)) {
        return false;
    }
    // Start from the file as it is now, so that edits made while the program
    // ran survive; a file that cannot be read is never replaced.
    if (ReadFile() == Load::Failed) {
        return false;
    }
    std::string line = std::string(entry);
    line += '=';
    line += raw;
    std::size_t header = m_lines.size();
    std::size_t insertAt = m_lines.size();
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const ParsedLine p = ParseLine(m_lines[i]);
        if (p.kind == LineKind::Section) {
            inSection = header == m_lines.size() && SameName(p.name, section);
            if (inSection) {
                header = i;
                insertAt = i + 1;
            }
        } else if (p.kind == LineKind::Entry && inSection) {
            if (SameName(p.name, entry)) {
                if (m_lines[i].ends_with('\r')) {
                    line += '\r';
                }
                if (m_lines[i] == line) {
                    return true;
                }
                m_lines[i] = std::move(line);
                return Replace();
            }
            insertAt = i + 1;
        }
    }
    // New lines end as the file's first line does.
    const std::string_view lineEnd = m_crlf ? "\r" : "";
    if (header == m_lines.size()) {
        if (!m_lines.empty() && !Trim(WithoutLineEnd(m_lines.back())).empty()) {
            m_lines.emplace_back(lineEnd);
        }
        std::string title = "[";
        title += section;
        title += ']';
        title += lineEnd;
        m_lines.push_back(std::move(title));
        insertAt = m_lines.size();
    }
    line += lineEnd;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(line));
    return Replace();
}

bool IniProfileStore::Replace() const {
    std::error_code ec;
    // Replace what a link points at, not the link.
    std::filesystem::path target = m_file;
    if (std::filesystem::is_symlink(m_file, ec)) {
        const auto resolved = std::filesystem::canonical(m_file, ec);
        if (!ec) {
            target = resolved;
        }
    }
    if (!MakeFolders(target.parent_path())) {
        return false;
    }
    std::string text = m_bom ? std::string(kBom) : std::string();
    for (const std::string& line : m_lines) {
        text += line;
        text += '\n';
    }
    std::string temp = target.string() + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = true;
    if (::stat(target.c_str(), &st) == 0) {
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, text) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace orvalen
