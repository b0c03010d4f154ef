#include "config/settings.h"

#include <algorithm>
#include <iterator>

namespace orvalen {

namespace {

// A control shows its value and the program writes it back: only a setting
// no control shows is written just when missing, to show its default.
template <typename Setting>
constexpr bool WrittenAsShown(std::span<const Setting> table) {
    return std::all_of(table.begin(), table.end(), [](const Setting& s) {
        return (s.control == kNoControl) == (s.written == Written::WhenMissing);
    });
}
static_assert(WrittenAsShown<IntSetting>(kIntSettings));
static_assert(WrittenAsShown<TextSetting>(kTextSettings));

constexpr bool NoEntryTwice() {
    const auto same = [](const auto& a, const auto& b) {
        return a.section == b.section && a.entry == b.entry;
    };
    for (std::size_t i = 0; i < std::size(kIntSettings); ++i) {
        for (std::size_t j = i + 1; j < std::size(kIntSettings); ++j) {
            if (same(kIntSettings[i], kIntSettings[j])) {
                return false;
            }
        }
        for (const TextSetting& t : kTextSettings) {
            if (same(kIntSettings[i], t)) {
                return false;
            }
        }
    }
    for (std::size_t i = 0; i < std::size(kTextSettings); ++i) {
        for (std::size_t j = i + 1; j < std::size(kTextSettings); ++j) {
            if (same(kTextSettings[i], kTextSettings[j])) {
                return false;
            }
        }
    }
    return true;
}
static_assert(NoEntryTwice());

// Control characters cannot come back from an INI line as read, so no stored
// text equals this one: it tells a missing entry from any stored value.
constexpr std::string_view kMissing = "\x01\x02missing\x02\x01";

// Two different fallbacks tell "not an integer" from a stored value equal to
// either of them.
bool HoldsInteger(ProfileStore& store, std::string_view section, std::string_view entry) {
    return store.GetProfileInt(section, entry, 0) == store.GetProfileInt(section, entry, 1);
}

// Stores may keep integers apart from texts: missing is neither.
bool IsMissing(ProfileStore& store, std::string_view section, std::string_view entry) {
    return store.GetProfileString(section, entry, kMissing) == kMissing &&
           !HoldsInteger(store, section, entry);
}

}  // namespace

bool IsGpsBaud(int value) {
    constexpr int kSpeeds[] = {0, 4800, 9600, 19200, 38400, 57600, 115200};
    return std::find(std::begin(kSpeeds), std::end(kSpeeds), value) != std::end(kSpeeds);
}

int ReadSetting(ProfileStore& store, const IntSetting& setting) {
    if (IsMissing(store, setting.section, setting.entry) ||
        !HoldsInteger(store, setting.section, setting.entry)) {
        return setting.defaultValue;
    }
    // The store keeps 32 bits, written signed.
    const int value = static_cast<int>(store.GetProfileInt(setting.section, setting.entry, 0));
    if (setting.control != kNoControl) {
        return value;
    }
    if (value < setting.minValue || value > setting.maxValue) {
        return setting.defaultValue;
    }
    if (setting.accepts != nullptr && !setting.accepts(value)) {
        return setting.defaultValue;
    }
    return value;
}

std::string ReadSetting(ProfileStore& store, const TextSetting& setting) {
    return store.GetProfileString(setting.section, setting.entry, setting.defaultValue);
}

bool WriteSetting(ProfileStore& store, const IntSetting& setting, int value) {
    return store.WriteProfileInt(setting.section, setting.entry, value);
}

bool WriteSetting(ProfileStore& store, const TextSetting& setting, std::string_view value) {
    return store.WriteProfileString(setting.section, setting.entry, value);
}

bool WriteMissingSettings(ProfileStore& store, std::span<const IntSetting> ints,
                          std::span<const TextSetting> texts) {
    bool ok = true;
    for (const IntSetting& s : ints) {
        if (s.written == Written::WhenMissing && IsMissing(store, s.section, s.entry)) {
            ok = WriteSetting(store, s, s.defaultValue) && ok;
        }
    }
    for (const TextSetting& s : texts) {
        if (s.written == Written::WhenMissing && IsMissing(store, s.section, s.entry)) {
            ok = WriteSetting(store, s, s.defaultValue) && ok;
        }
    }
    return ok;
}

bool WriteMissingSettings(ProfileStore& store) {
    return WriteMissingSettings(store, kIntSettings, kTextSettings);
}

}  // namespace orvalen
