// The serial port as the GPS reader needs it: non-blocking reads and a wait
// that also returns when a wake event is signalled.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/wake_event.h"

namespace orvalen {

// The speed NMEA 0183 receivers talk at unless told otherwise, in bits per second.
inline constexpr int kNmeaBaud = 4800;

class SerialPort {
  public:
    virtual ~SerialPort() = default;  // closes the port

    // Blocks until input is waiting, `wake` is signalled (the signal is left
    // for the caller to consume) or `limit` has passed (negative: no limit);
    // true then. False when the wait failed instead: the port hung up, reports
    // an error, or has reached its end.
    virtual bool WaitForInput(WakeEvent& wake, std::chrono::milliseconds limit) = 0;
    bool WaitForInput(WakeEvent& wake) { return WaitForInput(wake, kNoTimeLimit); }
    static constexpr std::chrono::milliseconds kNoTimeLimit{-1};
    // Up to `capacity` bytes already received, returning at once: the count,
    // 0 when none has arrived, -1 when the read failed.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t capacity) = 0;
    // Sets the line's speed in bits per second; false for a source that has
    // none (a network stream) or refuses it.
    virtual bool SetSpeed(int baud) {
        static_cast<void>(baud);
        return false;
    }
    // Once the speed is known: the wait returns when a whole line (up to a
    // line feed) has come or the buffer of a line is full, no longer at every
    // byte, and a read takes at most one line. Bytes still pass unchanged. A
    // source without line discipline (a network stream) does nothing; false
    // then or when the source refuses.
    virtual bool WakeOncePerLine() { return false; }
    // Whether a source that has sent no sentence for a while is better closed
    // and opened again: a network stream whose server came back without its
    // receiver, or whose connection died unseen, stays open and silent.
    virtual bool ReopenWhenSilent() const { return false; }
};

// Refusals of our own, beside the errno values: a port target that is not
// well formed, a host name that does not resolve.
inline constexpr int kPortTargetMalformed = 0x10001;
inline constexpr int kPortHostUnknown = 0x10002;
// An open that the wake event cut short; never reported.
inline constexpr int kPortOpenWoken = 0x10003;

class SerialPortOpener {
  public:
    virtual ~SerialPortOpener() = default;
    // Opens COM`comNumber` exclusively, set up for the receiver; on failure
    // nullptr and `error` holds the errno of the refusal or one of the codes
    // above. An open that may take long (a network connection) ends at once
    // with kPortOpenWoken when `wake` is signalled, leaving the signal for the
    // caller. Called on the reader thread.
    virtual std::unique_ptr<SerialPort> Open(int comNumber, WakeEvent& wake, int& error) = 0;
    // The device COM`comNumber` stands for, to name it in messages; empty
    // when not known.
    virtual std::string DeviceOf(int comNumber) const {
        static_cast<void>(comNumber);
        return {};
    }
    // What COM`comNumber` stands for in a few words, for the list of ports:
    // the receiver and its node, or the daemon; empty when not known. Opens
    // nothing, so the window thread may ask.
    virtual std::string Describe(int comNumber) const {
        static_cast<void>(comNumber);
        return {};
    }
    // A text of our own, in French, for a refusal the system has no text for;
    // empty when there is none. Any thread.
    virtual std::string ProblemText(int /*comNumber*/, int /*error*/) const { return {}; }
};

// A byte stream over the network, read like a serial port.
class StreamConnector {
  public:
    virtual ~StreamConnector() = default;
    // Connects to `host`:`port` and sends `greeting`. Gives up after a time
    // limit (ETIMEDOUT), and at once with kPortOpenWoken when `wake` is
    // signalled (the signal stays); kPortHostUnknown when the name does not
    // resolve, else the errno of the refusal.
    virtual std::unique_ptr<SerialPort> Connect(const std::string& host, int port,
                                                std::string_view greeting, WakeEvent& wake,
                                                int& error) = 0;
};

// Lowers the calling thread below normal priority (the reader runs there).
void LowerThreadPriority();

}  // namespace orvalen
