/*
 * Turns a coordinate axis and a computed bearing into JSON fields, with the hemisphere letter
 * chosen from the axis kind and its sign flag.
 */
#include "cli/station_json.h"

#include "rotator/rotator_byte.h"

namespace orvalen {

JsonObject AxisJson(bool latitude, const Coordinate& axis, double decimal) {
    const bool other = axis.hemi == kHemiSouthOrWest;
    JsonObject json;
    json.AddString("hemi", latitude ? (other ? "S" : "N") : (other ? "O" : "E"))
        .AddFixed("decimal", decimal, 5)
        .AddInt("deg", axis.deg)
        .AddInt("min", axis.min)
        .AddInt("sec", axis.sec);
    return json;
}

void AddBearing(JsonObject& json, const BearingResult& r, unsigned stop, int rotation,
                DistanceUnit unit) {
    json.AddFixed("distance", ArcLength(r.centralAngle, unit), 1)
        .AddString("unit", unit == DistanceUnit::Miles ? "mi" : "km");
    // Distance and unit are already written, so coincident stations still report them; the
    // azimuths, rotator byte and long path are left out.
    if (r.coincident) {
        json.AddBool("coincident", true);
        return;
    }
    // Uses the caller's unit, so both distances compare directly; the rotator byte below follows
    // the short path's relative azimuth.
    const LongPath longPath = LongPathOf(r, unit);
    JsonObject other;
    other.AddFixed("distance", longPath.distance, 1).AddInt("true", longPath.trueAzimuth);
    json.AddInt("true", r.trueAzimuth)
        .AddInt("relative", r.relativeAzimuth)
        .AddInt("reverse", r.reverseAzimuth)
        .AddInt("rotator", RotatorByte(stop, r.relativeAzimuth, rotation))
        .AddObject("long_path", other);
}

}  // namespace orvalen
