// An auto-reset event: several signals before a wait count as one, and the
// wait or poll that sees the signal consumes it.
#pragma once

#include <chrono>

namespace orvalen {

class WakeEvent {
  public:
    virtual ~WakeEvent() = default;
    // Any thread.
    virtual void Signal() = 0;
    // Consumes a pending signal; true when there was one. Never blocks.
    virtual bool Poll() = 0;
    // Blocks until signalled, then consumes the signal.
    virtual void Wait() = 0;
    // As Wait, but gives up after `limit`; true when the signal was consumed.
    virtual bool WaitFor(std::chrono::milliseconds limit) = 0;
    // A descriptor that polls readable while the event is signalled, so that
    // a port can wait on its own input and the event together.
    virtual int PollDescriptor() const = 0;
};

}  // namespace orvalen
