// What the GPS port box tells the user to do about a port that would not open.
#pragma once

#include <string>

namespace orvalen {

// Advice for the errno of a failed open: permission, a port held by another
// program, a receiver that is not there, anything else.
std::string GpsPortAdvice(int error);

// "COM1 (/dev/ttyUSB0)", or "COM1" without a known device.
std::string GpsPortName(int comNumber, const std::string& device);

}  // namespace orvalen
