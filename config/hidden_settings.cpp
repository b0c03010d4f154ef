#include "config/hidden_settings.h"

#include <algorithm>
#include <iterator>

namespace orvalen {

namespace {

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

bool IsPlaceholder(std::string_view section) {
    return section.empty();
}

}  // namespace

bool IsGpsBaud(int value) {
    constexpr int kSpeeds[] = {0, 4800, 9600, 19200, 38400, 57600, 115200};
    return std::find(std::begin(kSpeeds), std::end(kSpeeds), value) != std::end(kSpeeds);
}

int ReadHiddenSetting(ProfileStore& store, const HiddenIntSetting& setting) {
    if (IsMissing(store, setting.section, setting.entry)) {
        return setting.defaultValue;
    }
    if (!HoldsInteger(store, setting.section, setting.entry)) {
        return setting.defaultValue;
    }
    // The store keeps 32 bits, written signed.
    const int value = static_cast<int>(store.GetProfileInt(setting.section, setting.entry, 0));
    if (value < setting.minValue || value > setting.maxValue) {
        return setting.defaultValue;
    }
    if (setting.accepts != nullptr && !setting.accepts(value)) {
        return setting.defaultValue;
    }
    return value;
}

std::string ReadHiddenSetting(ProfileStore& store, const HiddenTextSetting& setting) {
    return store.GetProfileString(setting.section, setting.entry, setting.defaultValue);
}

bool WriteMissingHiddenSettings(ProfileStore& store, std::span<const HiddenIntSetting> ints,
                                std::span<const HiddenTextSetting> texts) {
    bool ok = true;
    for (const HiddenIntSetting& s : ints) {
        if (!IsPlaceholder(s.section) && IsMissing(store, s.section, s.entry)) {
            ok = store.WriteProfileInt(s.section, s.entry, s.defaultValue) && ok;
        }
    }
    for (const HiddenTextSetting& s : texts) {
        if (!IsPlaceholder(s.section) && IsMissing(store, s.section, s.entry)) {
            ok = store.WriteProfileString(s.section, s.entry, s.defaultValue) && ok;
        }
    }
    return ok;
}

bool WriteMissingHiddenSettings(ProfileStore& store) {
    return WriteMissingHiddenSettings(store, kHiddenIntSettings, kHiddenTextSettings);
}

}  // namespace orvalen
