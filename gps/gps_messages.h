// Window messages that the GPS reader posts to the main window.
#pragma once

namespace orvalen {

// A fix waits in the mailbox; no parameter.
inline constexpr unsigned WM_GPS_UPDATE = 1124;  // the GPS reader's numbers start here
// The reader left a port, or woke without one; no parameter.
inline constexpr unsigned WM_GPS_RESET = 1125;
// The port could not be opened; the parameter is the errno of the failed open.
inline constexpr unsigned WM_GPS_PORT_ERROR = 1126;
// An instrument's heading waits in the heading mailbox; no parameter.
inline constexpr unsigned WM_GPS_HEADING = 1127;

}  // namespace orvalen
