// What an LPT port of the "Ports" section leads to: a device that takes the
// rotator byte, a rotctld server, or a controller driven through Hamlib.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvalen {

inline constexpr int kDefaultRotctldPort = 4533;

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

RotatorTarget ParseRotatorTarget(std::string_view text);

}  // namespace orvalen
