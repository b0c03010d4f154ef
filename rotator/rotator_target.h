// What an LPT port of the "Ports" section leads to, read from its text: a
// device that takes the rotator byte, a rotctld server, or a controller driven
// through Hamlib (the record is in platform/rotator_controller.h).
#pragma once

#include <string_view>

#include "platform/rotator_controller.h"

namespace orvalen {

inline constexpr int kDefaultRotctldPort = 4533;

RotatorTarget ParseRotatorTarget(std::string_view text);

}  // namespace orvalen
