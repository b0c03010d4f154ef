#include "cli/station_json.h"

#include "rotator/rotator_byte.h"

namespace orvalen {

namespace {
constexpr int kHemiSouthOrWest = 1;
}

JsonObject AxisJson(bool latitude, int hemi, double decimal, int deg, int min, int sec) {
    const bool other = hemi == kHemiSouthOrWest;
    JsonObject json;
    json.AddString("hemi", latitude ? (other ? "S" : "N") : (other ? "O" : "E"))
        .AddFixed("decimal", decimal, 5)
        .AddInt("deg", deg)
        .AddInt("min", min)
        .AddInt("sec", sec);
    return json;
}

JsonObject AxisJson(bool latitude, const AxisPosition& a) {
    return AxisJson(latitude, a.hemi, a.decimal, a.deg, a.min, a.sec);
}

void AddBearing(JsonObject& json, const BearingResult& r, unsigned stop, int rotation,
                DistanceUnit unit) {
    json.AddFixed("distance", ArcLength(r.centralAngle, unit), 1)
        .AddString("unit", unit == DistanceUnit::Miles ? "mi" : "km");
    if (r.coincident) {
        json.AddBool("coincident", true);
        return;
    }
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
