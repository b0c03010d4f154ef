// An in-memory settings store that remembers every write, in order.
#pragma once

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

    void Set(std::string_view section, std::string_view entry, std::string value) {
        m_values[{std::string(section), std::string(entry)}] = std::move(value);
    }

    unsigned GetProfileInt(std::string_view section, std::string_view entry,
                           int fallback) override {
        const auto it = m_values.find({std::string(section), std::string(entry)});
        return static_cast<unsigned>(it != m_values.end() ? std::stoi(it->second) : fallback);
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view fallback) override {
        const auto it = m_values.find({std::string(section), std::string(entry)});
        return it != m_values.end() ? it->second : std::string(fallback);
    }
    bool WriteProfileInt(std::string_view section, std::string_view entry, int value) override {
        return WriteProfileString(section, entry, std::to_string(value));
    }
    bool WriteProfileString(std::string_view section, std::string_view entry,
                            std::string_view value) override {
        m_writes.push_back({std::string(section), std::string(entry), std::string(value)});
        Set(section, entry, std::string(value));
        return true;
    }

    const std::vector<Write>& Writes() const { return m_writes; }

  private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    std::vector<Write> m_writes;
};

}  // namespace orvalen
