// Commanding a rotator once, and what its faults mean to the user.
#pragma once

#include <optional>
#include <string>

#include "platform/rotator_controller.h"
#include "rotator/rotator_target.h"

namespace orvalen {

// The French text of a fault for the "Commande moteur" box, the advice that
// usually mends it included.
std::string RotatorFaultText(const RotatorStatus& status, const RotatorTarget& target);

// Opens when needed and chooses the azimuth for `relative` in the rotator's
// range (nearest `last`, else the position reported), without sending it.
// `reported` holds the position read on the way, when one was.
RotatorStatus ChooseRotatorAzimuth(RotatorController& controller, bool& open, int relative,
                                   std::optional<double> last, double& chosen,
                                   std::optional<double>& reported);

// Sends an azimuth chosen above; a lost link closes the handle.
RotatorStatus SendRotatorAzimuth(RotatorController& controller, bool& open, double azimuth);

// Sends an azimuth chosen above and, on a rotator with an elevation axis,
// `elevation` held inside its range, in one command; `sent` holds the
// elevation sent, or nothing when the rotator took the azimuth alone.
RotatorStatus SendRotatorPosition(RotatorController& controller, bool& open, double azimuth,
                                  std::optional<double> elevation, std::optional<double>& sent);

// The two steps above at once. `commanded` holds the azimuth sent when the
// result is Ok.
RotatorStatus CommandRotator(RotatorController& controller, bool& open, int relative,
                             std::optional<double> last, double& commanded);

// The same for a target in the sky: the azimuth chosen as above and, on a
// rotator with an elevation axis, `elevation` held inside its range, both in
// one command. `commandedElevation` holds the elevation sent, or nothing
// when the rotator took the azimuth alone.
RotatorStatus CommandRotatorAzEl(RotatorController& controller, bool& open, int relative,
                                 double elevation, std::optional<double> last, double& commanded,
                                 std::optional<double>& commandedElevation);

}  // namespace orvalen
