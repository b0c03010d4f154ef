// The GPS reader thread: opens the configured serial port, assembles lines,
// decodes fixes and hands them to the window thread.
#pragma once

#include <atomic>
#include <chrono>

#include "gps/fix_mailbox.h"
#include "platform/dialog.h"
#include "platform/serial_port.h"
#include "platform/wake_event.h"

namespace orvalen {

// With fixes handed over, this long without another sends the window back to
// awaiting a fix: a receiver that lost the sky is not shown as live.
inline constexpr std::chrono::milliseconds kStaleFixLimit{10000};

// A source that asks for it (a gpsd link) and has sent no checked sentence for
// this long is closed and opened again: a daemon restarted before it has its
// receiver greets a client and then stays silent on that connection for good.
// Far above a 1 Hz receiver's pace, below the stale-fix limit.
inline constexpr std::chrono::milliseconds kSilentSourceLimit{5000};

// The window applies at most one fix per this interval (the newest): a
// receiver sends 1 to 20 a second, and a flood then costs the window at most
// that many redraws.
inline constexpr std::chrono::milliseconds kFixPace{50};

// Everything the reader shares with the window; all of it stays valid until
// the reader thread has ended.
struct GpsReaderLinks {
    std::atomic<bool>& closing;       // set once by the window, before it signals `wake`
    std::atomic<bool>& gpsEnabled;    // fixes are handed over only while set
    const std::atomic<int>& gpsPort;  // 0: none; n: COMn; read after each wake
    FixMailbox& mailbox;
    WakeEvent& wake;
    SerialPortOpener& ports;
    MessageTarget& window;  // receives WM_GPS_UPDATE, WM_GPS_RESET, WM_GPS_PORT_ERROR
    std::chrono::milliseconds staleLimit = kStaleFixLimit;
    // Serial speed ([GPS] Baud); 0 finds it. Sources without a speed ignore it.
    int baud = kNmeaBaud;
    // Where instrument headings go (WM_GPS_HEADING); none: they are ignored.
    HeadingMailbox* headings = nullptr;
    std::chrono::milliseconds silentLimit = kSilentSourceLimit;
    // WM_GPS_UPDATE is posted only when a fix fills the empty mailbox, and at
    // most once per pace.
    std::chrono::milliseconds fixPace = kFixPace;
};

// The thread procedure; returns 0 once it has seen `closing` after a wake.
int GpsReaderThread(GpsReaderLinks& links);

}  // namespace orvalen
