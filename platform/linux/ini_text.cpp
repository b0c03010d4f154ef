/*
 * Parses and edits INI text line by line, so that comments, blank lines and anything not
 * understood survive an edit. IniText splits the text into m_lines once and parses lines again at
 * each search, which leaves no index to keep in step with changes. Find hands out raw values for
 * DecodeIniValue or ParseIniInteger, and Set takes raw values such as EncodeIniValue makes. Set
 * checks neither names nor values: callers have to apply the IsWritable tests first, or the new
 * line may parse as something else.
 */
#include "platform/linux/ini_text.h"

#include <charconv>
#include <system_error>

#include "platform/ascii.h"

namespace orvalen {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Returns a view into its argument. Only spaces and tabs count as blanks; a carriage return does
// not.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

enum class LineKind { Other, Section, Entry };

// The views point into the parsed line and are valid only as long as it is unchanged.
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

// Blank lines, comments and malformed lines all come back as Other. A comment sign counts only at
// the start: "a = 1 ; x" has the value "1 ; x".
ParsedLine ParseLine(std::string_view line) {
    const std::string_view t = Trim(WithoutLineEnd(line));
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        return {};
    }
    if (t.front() == '[') {
        // An unclosed header is no section, so the entries after it still belong to the section
        // before it.
        if (t.size() < 2 || t.back() != ']') {
            return {};
        }
        return {LineKind::Section, Trim(t.substr(1, t.size() - 2)), {}};
    }
    // The first equals sign splits: "a = b=c" is entry "a" with value "b=c". A line such as "=5"
    // has no name and is passed over.
    const auto eq = t.find('=');
    if (eq == std::string_view::npos || Trim(t.substr(0, eq)).empty()) {
        return {};
    }
    return {LineKind::Entry, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

bool HasControlByte(std::string_view s) {
    for (const char c : s) {
        // char may be signed; without the cast a byte from 0x80 up would be negative and pass for
        // a control byte.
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
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte sequences start at 0xC2.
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
    // The text ends inside the sequence. `i` must be below s.size(), or this subtraction would
    // wrap.
    if (s.size() - i < n) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Only the second byte has the narrowed range: E0 80 80 fails because 0x80 is below 0xA0.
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

// A quoted value with its escapes undone; nullopt when it is not one.
std::optional<std::string> DecodeQuoted(std::string_view raw) {
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') {
        return std::nullopt;
    }
    std::string out;
    // `end` is the index of the closing quote, so the loop sees only what lies between the quotes.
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
        // A backslash just before the last quote escapes it, which leaves the text unclosed.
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
                // Both digits must lie before the closing quote. In "\x41" with its quotes, end is
                // 5 and i is 2 at the x, so 3 is just enough, and 4 * 16 + 1 gives 65, an A.
                if (end - i < 3) {
                    return std::nullopt;
                }
                const int hi = HexDigitValue(raw[i + 1]);
                const int lo = HexDigitValue(raw[i + 2]);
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

}  // namespace

IniText::IniText(std::string_view fileText) {
    // Taken off before splitting, or a header on the first line would not begin with its bracket;
    // FileText puts it back.
    m_bom = fileText.starts_with(kBom);
    if (m_bom) {
        fileText.remove_prefix(kBom.size());
    }
    while (!fileText.empty()) {
        // "a\nb" and "a\nb\n" both give two lines, and FileText ends each with a newline, so a
        // missing last one is added when the text is written.
        const auto nl = fileText.find('\n');
        m_lines.emplace_back(fileText.substr(0, nl));
        fileText = nl == std::string_view::npos ? std::string_view{} : fileText.substr(nl + 1);
    }
    // The first line decides the line end for lines that Set adds.
    m_crlf = !m_lines.empty() && m_lines.front().ends_with('\r');
}

std::string IniText::FileText() const {
    std::string text = m_bom ? std::string(kBom) : std::string();
    for (const std::string& line : m_lines) {
        text += line;
        text += '\n';
    }
    return text;
}

std::optional<std::size_t> IniText::FindLine(std::string_view section,
                                             std::string_view entry) const {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const ParsedLine p = ParseLine(m_lines[i]);
        if (p.kind == LineKind::Section) {
            // A later section of the same name is searched too, and the first match wins. Entries
            // before any header are never found.
            inSection = EqualsIgnoringAsciiCase(p.name, section);
        } else if (p.kind == LineKind::Entry && inSection &&
                   EqualsIgnoringAsciiCase(p.name, entry)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> IniText::Find(std::string_view section,
                                              std::string_view entry) const {
    const auto line = FindLine(section, entry);
    if (!line) {
        return std::nullopt;
    }
    // The view points into m_lines, so it must be used or copied before the next Set.
    return ParseLine(m_lines[*line]).raw;
}

// Returns whether the text changed. The whole line is rebuilt, so "Key = 1" set to 1 as "Key"
// becomes "Key=1" and counts as a change.
bool IniText::Set(std::string_view section, std::string_view entry, std::string_view rawValue) {
    std::string line(entry);
    line += '=';
    line += rawValue;
    if (const auto found = FindLine(section, entry)) {
        std::string& old = m_lines[*found];
        // A replaced line keeps its own line end, even where the first line has another.
        if (old.ends_with('\r')) {
            line += '\r';
        }
        if (old == line) {
            return false;
        }
        old = std::move(line);
        return true;
    }
    // After the last entry of the first section of that name.
    std::size_t header = m_lines.size();
    // In `header` the value m_lines.size() means that the section has not been found.
    std::size_t insertAt = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const ParsedLine p = ParseLine(m_lines[i]);
        if (p.kind == LineKind::Section) {
            if (header != m_lines.size()) {
                break;
            }
            if (EqualsIgnoringAsciiCase(p.name, section)) {
                header = i;
                insertAt = i + 1;
            }
        } else if (p.kind == LineKind::Entry && header != m_lines.size()) {
            // Blank lines and comments after the last entry stay below the new one: with [A], x=1,
            // a blank line and [B], the entry goes in at index 2, right after x=1.
            insertAt = i + 1;
        }
    }
    const std::string_view lineEnd = m_crlf ? "\r" : "";
    if (header == m_lines.size()) {
        // A new section is set off by one blank line, unless the text is empty or already ends
        // with one.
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
    return true;
}

// Text that is not properly quoted is taken as it stands, quotes included: "C:\dir" in quotes has
// the unknown escape \d and comes back unchanged.
std::string DecodeIniValue(std::string_view raw) {
    if (auto quoted = DecodeQuoted(raw)) {
        return std::move(*quoted);
    }
    return std::string(raw);
}

std::string EncodeIniValue(std::string_view value) {
    // Bare text must survive Trim and must not look quoted. Backslashes alone need no quotes,
    // since DecodeIniValue undoes escapes only in quoted text: C:\dir is written as it is.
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
                    // A byte outside well-formed UTF-8 is escaped by itself, 0xFF as \xFF, so the
                    // written value is valid UTF-8 and still decodes to the same bytes.
                    AppendHexEscape(out, u);
                    break;
                }
                out.append(value.substr(i, n));
                i += n;
                // `i` has already moved past the whole sequence; the increment below would skip a
                // byte.
                continue;
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

// Accepts an optional sign and decimal digits, nothing else: "12abc" and "--1" give nullopt.
// Negative numbers come back as their 32-bit two's complement.
std::optional<unsigned> ParseIniInteger(std::string_view raw) {
    bool negative = false;
    if (!raw.empty() && (raw.front() == '-' || raw.front() == '+')) {
        negative = raw.front() == '-';
        raw.remove_prefix(1);
    }
    unsigned long long magnitude = 0;
    const char* const end = raw.data() + raw.size();
    const auto [ptr, ec] = std::from_chars(raw.data(), end, magnitude);
    // from_chars reports a number too large for its type through `ec`, and `ptr` short of the end
    // means trailing text.
    if (raw.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    constexpr unsigned long long kMaxUnsigned = 0xFFFFFFFFull;
    constexpr unsigned long long kMaxNegative = 0x80000000ull;
    if (negative) {
        if (magnitude > kMaxNegative) {
            return std::nullopt;
        }
        // -1 gives 0x100000000 - 1 = 4294967295, and the lowest value, -2147483648, gives
        // 0x80000000. For -0 the cast drops the high bit and leaves 0.
        return static_cast<unsigned>(0x100000000ull - magnitude);
    }
    if (magnitude > kMaxUnsigned) {
        return std::nullopt;
    }
    return static_cast<unsigned>(magnitude);
}

// Outer blanks would be trimmed when read back, and a control byte such as a newline would break
// the line.
bool IsWritableSectionName(std::string_view name) {
    return !name.empty() && Trim(name).size() == name.size() && !HasControlByte(name) &&
           name.find(']') == std::string_view::npos;
}

// An equals sign would end the name early, and a leading semicolon, hash or bracket would make the
// line a comment or a header.
bool IsWritableEntryName(std::string_view name) {
    return !name.empty() && Trim(name).size() == name.size() && !HasControlByte(name) &&
           name.find('=') == std::string_view::npos && name.front() != ';' && name.front() != '#' &&
           name.front() != '[';
}

}  // namespace orvalen
