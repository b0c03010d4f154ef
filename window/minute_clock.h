// A worker that posts one message at the start of every minute of the
// system clock, so that what depends on the time of day (the Sun's times,
// the grey line) follows it without a timer in the dialog layer.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dialog.h"

namespace orvalen {

// Its parameter is 0.
inline constexpr unsigned WM_CLOCK_MINUTE = 1160;
// The same at every second, for a target that moves in the sky.
inline constexpr unsigned WM_CLOCK_SECOND = 1161;

class MinuteClock {
  public:
    // Starts posting `message` to `target`, which outlives the clock, at the
    // start of every `period` of the system clock.
    explicit MinuteClock(MessageTarget& target, unsigned message = WM_CLOCK_MINUTE,
                         std::chrono::milliseconds period = std::chrono::minutes(1));
    // Stops and joins.
    ~MinuteClock();
    MinuteClock(const MinuteClock&) = delete;
    MinuteClock& operator=(const MinuteClock&) = delete;

  private:
    void Run();

    MessageTarget& m_target;
    unsigned m_message;
    std::chrono::milliseconds m_period;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace orvalen
