// A rotator as the rest of Orvalen drives it: opened, told an azimuth in its
// own frame, asked where it points. The parallel-port byte, a rotctld server
// and a controller driven through Hamlib all stand behind it.
#pragma once

#include <memory>
#include <string>

#include "rotator/azimuth_choice.h"
#include "rotator/rotator_target.h"

namespace orvalen {

enum class RotatorError {
    None,
    Timeout,            // the rotator or server does not answer
    ConnectionRefused,  // no server listens there
    Io,                 // the device or connection failed
    InvalidParameter,   // a value the library or rotator refuses
    Rejected,           // the rotator refused the command
    NotAvailable,       // this rotator cannot do that (no position, no park)
    UnknownModel,       // no such Hamlib rotator model
    BadTarget,          // the settings' value cannot be understood
    OutOfRange,         // no azimuth of the turn lies in the rotator's range
    System,             // an errno of the parallel-port path, in `code`
    Other,
};

struct RotatorStatus {
    RotatorError error = RotatorError::None;
    int code = 0;        // the library's error number, or the errno for System
    std::string detail;  // what the status concerns (the value, the azimuth), may be empty

    bool Ok() const { return error == RotatorError::None; }
    // A connection or device that is gone and must be opened again.
    bool LostLink() const {
        return error == RotatorError::Timeout || error == RotatorError::Io ||
               error == RotatorError::ConnectionRefused || error == RotatorError::System;
    }
};

class RotatorController {
  public:
    virtual ~RotatorController() = default;
    // Opens the device or connection; Range is known after it succeeded.
    virtual RotatorStatus Open() = 0;
    virtual void Close() = 0;
    virtual AzimuthRange Range() const = 0;
    // `azimuth` in the rotator's own frame, inside Range; elevation 0.
    virtual RotatorStatus SetAzimuth(double azimuth) = 0;
    // NotAvailable when the rotator reports no position.
    virtual RotatorStatus GetAzimuth(double& azimuth) = 0;
    virtual RotatorStatus Park() = 0;
    // Ends a turn under way where the rotator stands; NotAvailable for one
    // that cannot be stopped (the parallel byte).
    virtual RotatorStatus Stop() = 0;
};

// Makes the controller for a target that goes through Hamlib (rotctld,
// hamlib or malformed); a malformed one fails at Open with its reason.
class RotatorControllerFactory {
  public:
    virtual ~RotatorControllerFactory() = default;
    virtual std::unique_ptr<RotatorController> Create(const RotatorTarget& target) = 0;
};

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

// The two steps above at once. `commanded` holds the azimuth sent when the
// result is Ok.
RotatorStatus CommandRotator(RotatorController& controller, bool& open, int relative,
                             std::optional<double> last, double& commanded);

}  // namespace orvalen
