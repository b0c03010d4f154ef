// The settings store as one UTF-8 INI file per user; the text rules are in
// ini_text.h.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/linux/ini_text.h"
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
    // Reads the file once; a missing file reads as empty. One that cannot be
    // read (unreadable, not a file, over kMaxProfileFileSize: EFBIG) reads as
    // empty too and is refused: see RefusedAtStart.
    explicit IniProfileStore(std::filesystem::path file);

    unsigned GetProfileInt(std::string_view section, std::string_view entry, int fallback) override;
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view fallback) override;
    // Outside a batch, each write is a batch of its own.
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) override;
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override;

    // Begin reads the file again, so that edits made while the program ran
    // survive; Commit replaces it atomically (temporary file in the same
    // folder, fsync, rename), and only when its text changed. A link is
    // followed to its target, which is made when missing; missing folders are
    // made private (0700). A file that exists but cannot be read is never
    // overwritten. Temporary files of ours that an interrupted write left
    // there more than a minute ago are removed.
    void BeginWrites() override;
    int CommitWrites() override;
    std::string Location() const override { return m_file.string(); }
    int RefusedAtStart() const override { return m_refused; }

    const std::filesystem::path& File() const { return m_file; }

  private:
    int ReadFile();  // errno; a missing file reads as empty
    int Replace() const;
    bool Write(std::string_view section, std::string_view entry, const std::string& raw);

    std::filesystem::path m_file;
    IniText m_text;
    bool m_inBatch = false;
    bool m_changed = false;  // by the batch's writes
    int m_batchError = 0;
    int m_refused = 0;
};

}  // namespace orvalen
