// JSON pieces that the decode, bearing and nmea commands share.
#pragma once

#include "cli/cli_support.h"
#include "config/settings.h"
#include "geodesy/bearing.h"
#include "geodesy/locator.h"

namespace orvalen {

// The window's defaults: end stop "Sud", rotation "Inverse".
inline constexpr int kDefaultStop = kRotatorStopSetting.defaultValue;
inline constexpr int kDefaultRotation = kRotatorRotationSetting.defaultValue;
inline constexpr int kMaxStopAzimuth = kRotatorStopSetting.maxValue;

// {"hemi":..,"decimal":..,"deg":..,"min":..,"sec":..}; west is "O".
JsonObject AxisJson(bool latitude, const Coordinate& axis, double decimal);

// "distance" in the unit and "unit", then "coincident" or the three
// azimuths, the rotator byte and "long_path".
void AddBearing(JsonObject& json, const BearingResult& r, unsigned stop, int rotation,
                DistanceUnit unit = DistanceUnit::Kilometres);

}  // namespace orvalen
