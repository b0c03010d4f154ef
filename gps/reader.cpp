#include "gps/reader.h"

#include <chrono>
#include <cstddef>

#include "gps/gps_messages.h"
#include "gps/line_assembly.h"
#include "gps/rmc.h"

namespace {

// A port whose wait fails (hung up, unplugged, in error) fails again at once;
// the reader rests this long between tries so that it never spins. The rest
// ends at once on the wake event.
constexpr std::chrono::milliseconds kFailedWaitPause{500};

void HandOver(const char* line, GpsReaderLinks& links) {
    const std::optional<GpsFix> fix = DecodeRmcFix(line);
    if (fix && links.gpsEnabled.load()) {
        links.mailbox.Put(*fix);
        if (!links.closing.load()) {
            links.window.Post(WM_GPS_UPDATE, 0);
        }
    }
}

// Reads lines until the wake event is signalled; the signal is consumed.
void ReadPort(SerialPort& port, GpsReaderLinks& links, LineAssembler& lines) {
    lines.Clear();
    for (;;) {
        if (!port.WaitForInput(links.wake) && links.wake.WaitFor(kFailedWaitPause)) {
            return;
        }
        // Examined after every wait and before every read.
        if (links.wake.Poll()) {
            return;
        }
        const std::ptrdiff_t count = port.Read(lines.ReadTarget(), lines.ReadRoom());
        if (count < 0) {
            continue;  // buffer and carried rest stay as they were
        }
        lines.Commit(static_cast<std::size_t>(count),
                     [&links](const char* line) { HandOver(line, links); });
    }
}

}  // namespace

int GpsReaderThread(GpsReaderLinks& links) {
    LowerThreadPriority();
    LineAssembler lines;
    for (;;) {
        const int comNumber = links.gpsPort.load();
        if (comNumber == 0) {
            links.wake.Wait();
        } else {
            int error = 0;
            if (std::unique_ptr<SerialPort> port = links.ports.Open(comNumber, error)) {
                ReadPort(*port, links, lines);
            } else {
                // A window already closing shows no box.
                if (!links.closing.load()) {
                    links.window.Post(WM_GPS_PORT_ERROR, static_cast<std::uintptr_t>(error));
                }
                links.wake.Wait();  // no retry until the setting changes
            }
        }
        if (links.closing.load()) {
            return 0;
        }
        links.window.Post(WM_GPS_RESET, 0);
    }
}
