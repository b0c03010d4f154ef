// The system's own text for an errno, for the boxes that report a refused
// device.
#pragma once

#include <string>
#include <string_view>

namespace orvalen {

// In the program's language where the system has it (else in the message
// language of the environment), UTF-8; empty when the system has no text for
// the code. Any thread.
std::string SystemErrorText(int error);

// The program's language ("fr", "en"), before the first SystemErrorText.
void SetSystemMessagesLanguage(std::string_view language);

}  // namespace orvalen
