#include "gps/reader.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>

#include "gps/gps_messages.h"
#include "gps/line_assembly.h"
#include "gps/rmc.h"

namespace orvalen {

namespace {

// A port whose wait fails (hung up, unplugged, in error) is given up: the
// window returns to awaiting a fix instead of showing a frozen one as live, and
// the reader tries the same port again at this pace, silently, so that a
// receiver plugged back in is followed again. Every rest ends at once on the
// wake event.
constexpr std::chrono::milliseconds kReconnectPause{1000};

void HandOver(const char* line, GpsReaderLinks& links) {
    const std::optional<GpsFix> fix = DecodeRmcFix(line);
    if (fix && links.gpsEnabled.load()) {
        links.mailbox.Put(*fix);
        if (!links.closing.load()) {
            links.window.Post(WM_GPS_UPDATE, 0);
        }
    }
}

enum class PortEnd { Woken, Lost };

// Reads lines until the wake event is signalled (the signal is consumed) or
// the port fails.
PortEnd ReadPort(SerialPort& port, GpsReaderLinks& links, LineAssembler& lines) {
    lines.Clear();
    for (;;) {
        if (!port.WaitForInput(links.wake)) {
            return PortEnd::Lost;
        }
        // Examined after every wait and before every read.
        if (links.wake.Poll()) {
            return PortEnd::Woken;
        }
        const std::ptrdiff_t count = port.Read(lines.ReadTarget(), lines.ReadRoom());
        if (count < 0) {
            continue;  // buffer and carried rest stay as they were
        }
        lines.Commit(static_cast<std::size_t>(count),
                     [&links](const char* line) { HandOver(line, links); });
    }
}

// Follows the port until the wake event; a lost port is reported with a reset
// and opened again once it can be.
void FollowPort(std::unique_ptr<SerialPort> port, int comNumber, GpsReaderLinks& links,
                LineAssembler& lines) {
    while (ReadPort(*port, links, lines) == PortEnd::Lost) {
        port.reset();
        if (!links.closing.load()) {
            links.window.Post(WM_GPS_RESET, 0);
        }
        int error = 0;
        do {
            if (links.wake.WaitFor(kReconnectPause)) {
                return;
            }
            port = links.ports.Open(comNumber, error);
        } while (!port);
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
                FollowPort(std::move(port), comNumber, links, lines);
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

}  // namespace orvalen
