// The text of a settings file and its rules, apart from reading and writing
// the file.
//
// Lines are kept as read, comments, blank lines, unknown sections and lines
// that do not parse included; setting an entry changes its line only. Names
// match without regard to ASCII case. A text value is written bare when it
// reads back unchanged that way, otherwise in double quotes with backslash
// escapes (\" \\ \t \n \r and \xHH for other control bytes and for bytes that
// are not UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvalen {

class IniText {
  public:
    IniText() = default;
    // An optional UTF-8 byte order mark, then lines ending in LF or CR LF.
    explicit IniText(std::string_view fileText);

    // The file's bytes: the mark if read with one, every line ended by LF
    // (a line read with CR LF keeps its CR).
    std::string FileText() const;

    // The value as written (blanks around it trimmed) of the first entry
    // `entry` in a section `section`, sections of the same name included.
    std::optional<std::string_view> Find(std::string_view section, std::string_view entry) const;

    // Gives the entry `rawValue`: on the line where Find sees it, else as the
    // last entry of the first section of that name, else in a new section at
    // the end. New lines end as the first line does. False when the text did
    // not change.
    bool Set(std::string_view section, std::string_view entry, std::string_view rawValue);

  private:
    std::optional<std::size_t> FindLine(std::string_view section, std::string_view entry) const;

    std::vector<std::string> m_lines;  // without their LF
    bool m_bom = false;
    bool m_crlf = false;  // the first line ends in CR LF
};

// Names that a written line reads back as (no blanks around, no line break,
// nothing that would end the name early).
bool IsWritableSectionName(std::string_view name);
bool IsWritableEntryName(std::string_view name);

// A text as it goes after "entry=", and back.
std::string EncodeIniValue(std::string_view text);
std::string DecodeIniValue(std::string_view raw);

// Anything from -2^31 to 2^32 - 1 in decimal, optional sign, kept as its 32
// bits; nullopt for anything else.
std::optional<unsigned> ParseIniInteger(std::string_view raw);

}  // namespace orvalen
