// The serial port as the GPS reader needs it: non-blocking reads and a wait
// that also returns when a wake event is signalled.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "platform/wake_event.h"

namespace orvalen {

class SerialPort {
  public:
    virtual ~SerialPort() = default;  // closes the port

    // Blocks until input is waiting or `wake` is signalled (the signal is
    // left for the caller to consume). False when the wait failed instead: the
    // port hung up, reports an error, or has reached its end.
    virtual bool WaitForInput(WakeEvent& wake) = 0;
    // Up to `capacity` bytes already received, returning at once: the count,
    // 0 when none has arrived, -1 when the read failed.
    virtual std::ptrdiff_t Read(char* buffer, std::size_t capacity) = 0;
};

class SerialPortOpener {
  public:
    virtual ~SerialPortOpener() = default;
    // Opens COM`comNumber` exclusively, set up for the receiver; on failure
    // nullptr and `error` holds the errno of the refusal. Called on the
    // reader thread.
    virtual std::unique_ptr<SerialPort> Open(int comNumber, int& error) = 0;
    // The device COM`comNumber` stands for, to name it in messages; empty
    // when not known.
    virtual std::string DeviceOf(int comNumber) const {
        static_cast<void>(comNumber);
        return {};
    }
};

// Lowers the calling thread below normal priority (the reader runs there).
void LowerThreadPriority();

}  // namespace orvalen
