// The system's own text for an errno, for the boxes that report a refused
// device.
#pragma once

#include <string>

namespace orvalen {

// In the user's message language (LC_MESSAGES of the environment), UTF-8;
// empty when the system has no text for the code. Any thread.
std::string SystemErrorText(int error);

}  // namespace orvalen
