// A rotator as the rest of Orvalen drives it: opened, told an azimuth in its
// own frame, asked where it points. The parallel-port byte, a rotctld server
// and a controller driven through Hamlib all stand behind it. Plain records
// only, so that a back end in platform/ implements it without the layers
// above; what a fault means to the user and how a turn is chosen stay in
// rotator/.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvalen {

// What an LPT port of the "Ports" section leads to (rotator/rotator_target.h
// reads it from the text).
enum class RotatorTargetKind {
    Device,     // a parallel device, a printer port, a FIFO or a file: the byte
    Rotctld,    // rotctld://HOST[:PORT]
    Hamlib,     // hamlib:MODEL[:PATH][?TOKEN=VALUE&...]
    Malformed,  // looked like one of the two above but is not
};

struct RotatorTarget {
    RotatorTargetKind kind = RotatorTargetKind::Device;
    std::string text;  // as written in the settings
    // Rotctld: the server as Hamlib's network rotator wants it, "HOST:PORT".
    // Hamlib: the device (may be empty for models that need none).
    std::string path;
    int model = 0;                                            // Hamlib only
    std::vector<std::pair<std::string, std::string>> tokens;  // Hamlib only, in order
    std::string problem;                                      // Malformed only: why, in French

    // Rotctld, Hamlib or Malformed: a target that goes through Hamlib.
    bool DrivenByHamlib() const { return kind != RotatorTargetKind::Device; }
    bool operator==(const RotatorTarget&) const = default;
};

// The azimuths a rotator accepts, in its own frame, inclusive (Hamlib's
// min_az and max_az: -180..180 for a south stop, 0..450 with overlap).
struct AzimuthRange {
    double min = 0.0;
    double max = 360.0;
    bool operator==(const AzimuthRange&) const = default;
};

// A rotator's elevation axis, degrees; none (an azimuth-only rotator, the
// parallel byte) when max is not above min.
struct ElevationRange {
    double min = 0.0;
    double max = 0.0;
    bool Present() const { return max > min; }
    bool operator==(const ElevationRange&) const = default;
};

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
    // The elevation axis, known after Open; none unless the rotator has one.
    virtual ElevationRange Elevation() const { return {}; }
    // Both axes at once, the elevation inside Elevation(); a rotator without
    // the axis takes the azimuth alone.
    virtual RotatorStatus SetPosition(double azimuth, double /*elevation*/) {
        return SetAzimuth(azimuth);
    }
};

// Makes the controller for a target that goes through Hamlib (rotctld,
// hamlib or malformed); a malformed one fails at Open with its reason.
class RotatorControllerFactory {
  public:
    virtual ~RotatorControllerFactory() = default;
    virtual std::unique_ptr<RotatorController> Create(const RotatorTarget& target) = 0;
};

}  // namespace orvalen
