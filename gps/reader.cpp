#include "gps/reader.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "gps/baud_hunt.h"
#include "gps/gps_messages.h"
#include "gps/line_assembly.h"
#include "gps/sentence.h"
#include "platform/thread_latency.h"

namespace orvalen {

namespace {

// A port whose wait fails (hung up, unplugged, in error) is given up: the
// window returns to awaiting a fix instead of showing a frozen one as live, and
// the reader tries the same port again at this pace, silently, so that a
// receiver plugged back in is followed again. Every rest ends at once on the
// wake event.
constexpr std::chrono::milliseconds kReconnectPause{1000};

// Bytes that gave no sentence the decoder takes (lines it refuses, bytes
// without a line end: a wrong speed, a device that is no receiver, noise from
// a network link) after which a source is read only every kJunkPause, so that
// it costs little CPU; the first sentence taken ends the pauses.
constexpr std::size_t kJunkBytes = 64 * 1024;
constexpr std::chrono::milliseconds kJunkPause{50};

using Clock = std::chrono::steady_clock;

// What the port loop tracks between reads.
struct PortWatch {
    std::size_t junkBytes = 0;  // since the last sentence taken
    bool fixShown = false;      // a fix went to the window since the port opened or went stale
    Clock::time_point lastFix;
    Clock::time_point lastSentence = Clock::now();  // or the open
    bool updateDue = false;         // a fix fills the mailbox and no message announces it yet
    std::optional<double> heightM;  // from the latest GGA with a fix, handed over with the fixes
    Clock::time_point nextUpdate = Clock::now();
};

// Announces a waiting fix once the pace allows.
void PostUpdateWhenDue(GpsReaderLinks& links, PortWatch& watch) {
    const Clock::time_point now = Clock::now();
    if (!watch.updateDue || now < watch.nextUpdate) {
        return;
    }
    watch.updateDue = false;
    watch.nextUpdate = now + links.fixPace;
    if (!links.closing.load()) {
        links.window.Post(WM_GPS_UPDATE, 0);
    }
}

// True when the decoder took the line, whether or not it is handed over.
bool HandOver(const char* line, GpsReaderLinks& links, PortWatch& watch) {
    const SentenceReading reading = DecodeSentence(line);
    if (std::holds_alternative<std::monostate>(reading) || !links.gpsEnabled.load()) {
        return !std::holds_alternative<std::monostate>(reading);
    }
    if (const auto* heading = std::get_if<HeadingReading>(&reading)) {
        // A compass at 20 Hz is one message too.
        if (links.headings != nullptr && links.headings->Put(*heading) && !links.closing.load()) {
            links.window.Post(WM_GPS_HEADING, 0);
        }
        return true;
    }
    if (const auto* gga = std::get_if<GgaHeight>(&reading)) {
        watch.heightM = gga->ellipsoidHeightM;
        return true;
    }
    const auto* decoded = std::get_if<GpsFix>(&reading);
    if (decoded == nullptr) {
        return true;  // decoded, of no use to the window
    }
    GpsFix fix = *decoded;
    fix.ellipsoidHeightM = watch.heightM;
    watch.fixShown = true;
    watch.lastFix = Clock::now();
    // One message for as many fixes as arrive before the window takes one.
    watch.updateDue = links.mailbox.Put(fix) || watch.updateDue;
    return true;
}

std::chrono::milliseconds Until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

// How long the wait for input may last before the fix shown goes stale or a
// silent source is given up.
std::chrono::milliseconds InputWait(const PortWatch& watch, const GpsReaderLinks& links,
                                    bool watchSilence) {
    std::chrono::milliseconds wait = SerialPort::kNoTimeLimit;
    if (watch.fixShown) {
        wait = Until(watch.lastFix + links.staleLimit);
    }
    const auto sooner = [&wait](std::chrono::milliseconds left) {
        wait = wait < std::chrono::milliseconds(0) ? left : std::min(wait, left);
    };
    if (watchSilence) {
        sooner(Until(watch.lastSentence + links.silentLimit));
    }
    if (watch.updateDue) {
        sooner(Until(watch.nextUpdate));
    }
    return wait;
}

// Silent: a source that asked for it went quiet; `fixShown` tells whether the
// window still shows one of its fixes.
enum class PortEnd { Woken, Lost, Silent };

// Reads lines until the wake event is signalled (the signal is consumed) or
// the port fails.
PortEnd ReadPort(SerialPort& port, GpsReaderLinks& links, LineAssembler& lines, int& huntStart,
                 bool& fixShown) {
    lines.Clear();
    PortWatch watch;
    const bool watchSilence = port.ReopenWhenSilent();
    // A speed to find only where the source has one.
    // Bytes at a wrong speed may hold no line feed at all: the hunt must see
    // them as they come, so lines are waited for only once the speed is known.
    std::optional<BaudHunt> hunt;
    if (links.baud != 0) {
        port.SetSpeed(links.baud);
        port.WakeOncePerLine();
    } else if (port.SetSpeed(huntStart)) {
        hunt.emplace(huntStart);
    }
    for (;;) {
        if (!links.gpsEnabled.load()) {
            watch.fixShown = false;  // Manual: the user drives, nothing goes stale
        }
        fixShown = watch.fixShown;
        if (!port.WaitForInput(links.wake, InputWait(watch, links, watchSilence))) {
            return PortEnd::Lost;
        }
        // Examined after every wait and before every read.
        if (links.wake.Poll()) {
            return PortEnd::Woken;
        }
        if (watch.fixShown && Clock::now() >= watch.lastFix + links.staleLimit) {
            watch.fixShown = false;
            if (!links.closing.load()) {
                links.window.Post(WM_GPS_RESET, 0);
            }
        }
        if (watchSilence && Clock::now() >= watch.lastSentence + links.silentLimit) {
            fixShown = watch.fixShown;
            return PortEnd::Silent;
        }
        const std::ptrdiff_t count = port.Read(lines.ReadTarget(), lines.ReadRoom());
        if (count < 0) {
            continue;  // buffer and carried rest stay as they were
        }
        std::size_t checked = 0;
        bool taken = false;
        lines.Commit(static_cast<std::size_t>(count), [&](const char* line) {
            checked += HasCheckedSentence(line);
            taken = HandOver(line, links, watch) || taken;
        });
        PostUpdateWhenDue(links, watch);
        if (checked > 0) {
            watch.lastSentence = Clock::now();
        }
        if (hunt && !hunt->Settled()) {
            if (const int next =
                    hunt->Observe(static_cast<std::size_t>(count), checked, Clock::now())) {
                port.SetSpeed(next);
                lines.Clear();  // what came at the old speed is noise
            } else if (hunt->Settled()) {
                huntStart = hunt->Speed();  // where to start after a replug
                port.WakeOncePerLine();
            }
        }
        watch.junkBytes = taken ? 0 : watch.junkBytes + static_cast<std::size_t>(count);
        if (watch.junkBytes >= kJunkBytes && links.wake.WaitFor(kJunkPause)) {
            return PortEnd::Woken;
        }
    }
}

// Opens the port, trying again at the reconnect pace after a failure until
// it opens or the wake event ends the attempts (nullptr then). A refusal is
// reported once per run and port, and never for a port that has opened.
std::unique_ptr<SerialPort> OpenPort(int comNumber, GpsReaderLinks& links,
                                     std::set<int>& reported) {
    for (;;) {
        int error = 0;
        if (std::unique_ptr<SerialPort> port = links.ports.Open(comNumber, links.wake, error)) {
            // Once it has opened, losing the port is an unplugged receiver: silent.
            reported.insert(comNumber);
            return port;
        }
        // A window already closing shows no box.
        if (error != kPortOpenWoken && !links.closing.load() && reported.insert(comNumber).second) {
            links.window.Post(WM_GPS_PORT_ERROR, static_cast<std::uintptr_t>(error));
        }
        if (links.wake.WaitFor(kReconnectPause)) {
            return nullptr;
        }
    }
}

// Follows the port until the wake event; a lost port is reported with a reset
// and opened again once it can be. A silent source is opened again quietly,
// unless the window still shows one of its fixes.
void FollowPort(std::unique_ptr<SerialPort> port, int comNumber, GpsReaderLinks& links,
                LineAssembler& lines, std::set<int>& reported) {
    int huntStart = BaudHunt::kOrder[0];
    for (;;) {
        bool fixShown = false;
        const PortEnd end = ReadPort(*port, links, lines, huntStart, fixShown);
        if (end == PortEnd::Woken) {
            return;
        }
        port.reset();
        if ((end == PortEnd::Lost || fixShown) && !links.closing.load()) {
            links.window.Post(WM_GPS_RESET, 0);
        }
        if (links.wake.WaitFor(kReconnectPause)) {
            return;
        }
        port = OpenPort(comNumber, links, reported);
        if (!port) {
            return;
        }
    }
}

}  // namespace

int GpsReaderThread(GpsReaderLinks& links) {
    LowerThreadPriority();
    // Below the window in share, yet reading a line end as soon as it comes,
    // also while other work keeps every core busy.
    RequestPromptWakeUps();
    LineAssembler lines;
    std::set<int> reported;  // ports whose refusal the window has shown
    for (;;) {
        const int comNumber = links.gpsPort.load();
        if (comNumber == 0) {
            links.wake.Wait();
        } else if (std::unique_ptr<SerialPort> port = OpenPort(comNumber, links, reported)) {
            FollowPort(std::move(port), comNumber, links, lines, reported);
        }
        if (links.closing.load()) {
            return 0;
        }
        links.window.Post(WM_GPS_RESET, 0);
    }
}

}  // namespace orvalen
