#pragma once

#include <optional>

#include "orbit/passes.h"

namespace orvalen::orbit {

// How a rotator flies one pass: chosen before it begins and kept to its end,
// so that the antenna never swings through the top or runs into a stop
// while the satellite is up.

struct RotatorAxes {
    double azimuthMin = 0.0;  // the rotator's own frame, e.g. -180..450
    double azimuthMax = 360.0;
    double elevationMax = 90.0;  // 180: it can go over the top; 0: no elevation axis
};

struct PassPlan {
    bool flipped = false;  // azimuth + 180°, elevation 180° − e, for the whole pass
    // Added to every azimuth of the pass (a multiple of 360), so that its
    // whole track lies inside the azimuth range.
    double azimuthShift = 0.0;
    // No shift keeps the track inside the range (a rotator of less than a
    // turn): each azimuth then goes to its own nearest side.
    bool fits = true;
    double trackMin = 0.0, trackMax = 0.0;  // the track with the shift
};

// The plan for a pass: among the tracks that lie wholly inside the azimuth
// range (the pass as it is, shifted by whole turns, and on a rotator whose
// elevation reaches 180° also flipped), the one that starts nearest
// `current`, where the antenna points. Flipping moves the whole track by
// half a turn, which keeps a pass through the north off the stop of a
// one-turn rotator; it does not make the azimuth's swing near the top any
// smaller (the same directions, written the other way).
PassPlan PlanPass(SatelliteView& view, const Pass& pass, const RotatorAxes& axes, double current);

struct AxisCommand {
    double azimuth = 0.0;    // in the rotator's frame
    double elevation = 0.0;  // 0 on a rotator without the axis
};

// How long before a pass starts the antenna is sent to where it rises.
inline constexpr double kPrepositionSeconds = 120.0;

// What to command at `unixSeconds`: the satellite's direction as planned
// while the pass is on; once, the rise direction within two minutes before
// it; else nothing (below the horizon).
std::optional<AxisCommand> PlannedCommand(SatelliteView& view, const Pass& pass,
                                          const PassPlan& plan, const RotatorAxes& axes,
                                          double unixSeconds);

}  // namespace orvalen::orbit
