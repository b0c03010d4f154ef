// Settings that no dialog control shows. Each is read where it is used (a
// malformed or out-of-range value reads as its default) and written at the end
// only when the file lacks it, to show its default: a hand edit made while the
// program runs is never undone.
//
// A new setting is one constant here, one row in kHiddenIntSettings or
// kHiddenTextSettings, and one line in the README's table.
#pragma once

#include <climits>
#include <span>
#include <string>
#include <string_view>

#include "platform/profile_store.h"

namespace orvalen {

struct HiddenIntSetting {
    std::string_view section;
    std::string_view entry;
    int defaultValue;
    int minValue;  // inclusive
    int maxValue;  // inclusive
    // Further rule for values inside the range (a list of speeds); null: any.
    bool (*accepts)(int value) = nullptr;
};

struct HiddenTextSetting {
    std::string_view section;
    std::string_view entry;
    std::string_view defaultValue;
};

// The stored value, or the default when missing, not an integer, outside the
// range or refused by `accepts`.
int ReadHiddenSetting(ProfileStore& store, const HiddenIntSetting& setting);
// The stored text, or the default when missing.
std::string ReadHiddenSetting(ProfileStore& store, const HiddenTextSetting& setting);

// Writes the default of every listed setting the store lacks; entries already
// in the file, malformed or not, are left as they are. False when a write failed.
bool WriteMissingHiddenSettings(ProfileStore& store);
bool WriteMissingHiddenSettings(ProfileStore& store, std::span<const HiddenIntSetting> ints,
                                std::span<const HiddenTextSetting> texts);

// --- The settings ---------------------------------------------------------

// Whole km/h below which a receiver's course is too noisy to be the heading;
// 0 takes the course whenever it is there.
inline constexpr HiddenIntSetting kGpsMinSpeedSetting{"GPS", "VitesseMin", 5, 0, 99999};
// The receiver's serial speed; 0 finds it. Any other value reads as 4800.
bool IsGpsBaud(int value);
inline constexpr HiddenIntSetting kGpsBaudSetting{"GPS", "Baud", 4800, 0, 115200, &IsGpsBaud};
// 1: an instrument's heading sentence (HDT, THS, HDG, HDM), while fresh, is
// the heading; 0: the course rules alone.
inline constexpr HiddenIntSetting kGpsHeadingSourceSetting{"GPS", "Cap", 1, 0, 1};
// The local magnetic declination for a magnetic compass, degrees with the
// full stop, east positive; empty: none.
inline constexpr HiddenTextSetting kGpsDeclinationSetting{"GPS", "Declinaison", ""};
// Following WSJT-X: the UDP port its messages arrive on (0: not listening;
// WSJT-X sends to 2237 unless told otherwise) and the local address or
// multicast group to bind.
inline constexpr HiddenIntSetting kWsjtPort{"WSJT", "Port", 0, 0, 65535};
inline constexpr HiddenTextSetting kWsjtAddress{"WSJT", "Adresse", "127.0.0.1"};

// The compass card: 0 the picture file, 1 a world map centred on the
// station with north up, 2 the same map turned so that the heading is up.
inline constexpr HiddenIntSetting kMapModeSetting{"Compas", "Carte", 0, 0, 2};
// The map's radius in whole km; from the antipode's distance (20,004.5 km)
// up, the whole world.
inline constexpr HiddenIntSetting kMapRadiusSetting{"Compas", "Rayon", 20005, 500, INT_MAX};
// A Hamlib rotator gets no new command while the new azimuth is less than
// this many whole degrees, around the circle, from the last one (0: every
// change), and at most one command per interval (milliseconds).
inline constexpr HiddenIntSetting kRotatorDeadbandSetting{"Moteur", "Ecart", 2, 0, 180};
inline constexpr HiddenIntSetting kRotatorIntervalSetting{"Moteur", "Intervalle", 1000, 0, 3600000};

inline constexpr HiddenIntSetting kHiddenIntSettings[] = {
    kGpsMinSpeedSetting, kGpsBaudSetting,   kGpsHeadingSourceSetting, kWsjtPort,
    kMapModeSetting,     kMapRadiusSetting, kRotatorDeadbandSetting,  kRotatorIntervalSetting,
};
inline constexpr HiddenTextSetting kHiddenTextSettings[] = {
    kGpsDeclinationSetting,
    kWsjtAddress,
};

}  // namespace orvalen
