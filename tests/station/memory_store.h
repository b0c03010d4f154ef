// An in-memory settings store that remembers every write, in order.
#pragma once

#include <charconv>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile_store.h"

namespace orvalen {

class MemoryProfileStore : public ProfileStore {
  public:
    struct Write {
        std::string section, entry, value;  // integers as decimal text
        bool operator==(const Write&) const = default;
    };

    // Seeds a value without adding to Writes(), so that list shows just what the code under test
    // wrote.
    void Set(std::string_view section, std::string_view entry, std::string value) {
        m_values[{std::string(section), std::string(entry)}] = std::move(value);
    }

    unsigned GetProfileInt(std::string_view section, std::string_view entry,
                           int fallback) override {
        // A text that is no integer reads as the fallback, as in the INI store.
        const auto it = m_values.find({std::string(section), std::string(entry)});
        // from_chars has to use up the whole text. "12x" stops at the x and leaves the fallback,
        // as do an empty text and a number too large for int.
        int value = fallback;
        if (it != m_values.end()) {
            const std::string& text = it->second;
            int parsed = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
            if (ec == std::errc() && end == text.data() + text.size()) {
                value = parsed;
            }
        }
        // A negative value wraps to unsigned, and converting it back to int restores it.
        return static_cast<unsigned>(value);
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view fallback) override {
        // An entry stored as empty text counts as found and comes back empty, not as the fallback.
        const auto it = m_values.find({std::string(section), std::string(entry)});
        return it != m_values.end() ? it->second : std::string(fallback);
    }
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) override {
        return WriteProfileString(section, entry, std::to_string(value));
    }
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override {
        // The views are copied, since the text behind them may be gone by the time a test looks at
        // the list.
        m_writes.push_back({std::string(section), std::string(entry), std::string(value)});
        Set(section, entry, std::string(value));
        return true;
    }

    const std::vector<Write>& Writes() const { return m_writes; }

    // Every batch then fails with `error`, as a store on a full disk would.
    void FailCommits(int error) { m_commitError = error; }
    int CommitWrites() override { return m_commitError; }
    std::string Location() const override { return "/memory/orvalen.ini"; }
    // As a file set aside at start for `error`.
    void RefuseAtStart(int error) { m_refused = error; }
    int RefusedAtStart() const override { return m_refused; }

  private:
    int m_commitError = 0;
    int m_refused = 0;
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    std::vector<Write> m_writes;
};

}  // namespace orvalen
