// The per-user settings store: sections of named entries, 32-bit integers and
// texts kept apart. Every call is made on the window thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvalen {

// The section that maps port names (COM1, LPT1...) to targets: read by the
// back ends that open ports, never written.
inline constexpr std::string_view kPortsSection = "Ports";

// A settings file this large is no settings file (ours are a few hundred
// bytes): it is set aside rather than read into memory.
inline constexpr std::size_t kMaxProfileFileSize = std::size_t{1} << 20;

class ProfileStore {
  public:
    virtual ~ProfileStore() = default;
    // The stored integer bit for bit; `fallback` when the section or entry is
    // missing, holds no integer, or the store cannot be read.
    virtual unsigned GetProfileInt(std::string_view section, std::string_view entry,
                                   int fallback) = 0;
    // The stored text, also when it is empty; `fallback` when missing.
    virtual std::string GetProfileString(std::string_view section, std::string_view entry,
                                         std::string_view fallback) = 0;
    // Create or replace; false when the store could not be written.
    virtual bool WriteProfileInt(std::string_view section, std::string_view entry, int value) = 0;
    virtual bool WriteProfileString(std::string_view section, std::string_view entry,
                                    std::string_view value) = 0;

    // Writes between these two reach the store together at CommitWrites:
    // afterwards it holds all of them or, on failure, none. Reads between them
    // see the writes already made. Stores that keep every write at once need
    // neither.
    virtual void BeginWrites() {}
    // 0 when stored, else the system's error number (errno) of the failure.
    virtual int CommitWrites() { return 0; }
    // Where the store lives, as a user would look for it; empty if nowhere.
    virtual std::string Location() const { return {}; }
    // 0 when the store was read at start (or did not exist yet); else the
    // errno for which it was set aside: reads give the fallbacks, and no
    // batch ever replaces it (CommitWrites returns this errno), so a file the
    // program could not read is kept as it is.
    virtual int RefusedAtStart() const { return 0; }
};

}  // namespace orvalen
