// The settings store as one UTF-8 INI file per user.
//
// Lines are kept as read, comments, blank lines, unknown sections and lines
// the store cannot parse included; only the entries written change. A text is
// written bare when it reads back unchanged that way, otherwise in double
// quotes with backslash escapes (\" \\ \t \n \r and \xHH for other control
// bytes and for bytes that are not UTF-8).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_store.h"

namespace orvalen {

// $XDG_CONFIG_HOME/<name>/<name>.ini, else $HOME/.config/<name>/<name>.ini,
// where name is the base name of `programFile`. A relative or empty
// XDG_CONFIG_HOME is ignored. Empty when neither place is known.
std::filesystem::path ProfileFilePath(std::string_view programFile, const char* xdgConfigHome,
                                      const char* home);
// The same from the process environment (and the password database when
// HOME is unset).
std::filesystem::path DefaultProfileFilePath(std::string_view programFile);

class IniProfileStore : public ProfileStore {
  public:
    // Reads the file once; a missing, unreadable or oversized file reads as
    // empty and nothing is reported.
    explicit IniProfileStore(std::filesystem::path file);

    unsigned GetProfileInt(std::string_view section, std::string_view entry, int fallback) override;
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view fallback) override;
    // Each write starts from the file as it is then, so that edits made while
    // the program ran survive, and replaces it atomically (temporary file in
    // the same folder, fsync, rename) only when its text changes. The folder
    // is made (0700) when missing. A file that exists but cannot be read is
    // never overwritten.
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) override;
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override;

    const std::filesystem::path& File() const { return m_file; }

  private:
    enum class Load { Ok, Missing, Failed };
    Load ReadFile();
    bool WriteRaw(std::string_view section, std::string_view entry, const std::string& raw);
    bool Replace() const;
    // An entry's value as written (blanks trimmed), pointing into m_lines.
    std::optional<std::string_view> FindRaw(std::string_view section, std::string_view entry) const;

    std::filesystem::path m_file;
    std::vector<std::string> m_lines;  // without line ends
    bool m_bom = false;
    bool m_crlf = false;  // the file's first line ends in CR LF
};

}  // namespace orvalen
