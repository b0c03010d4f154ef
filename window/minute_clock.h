// A worker that posts one message at the start of every minute of the
// system clock, so that what depends on the time of day (the Sun's times,
// the grey line) follows it without a timer in the dialog layer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dialog.h"

namespace orvalen {

// Its parameter is 0.
inline constexpr unsigned WM_CLOCK_MINUTE = 1160;

class MinuteClock {
  public:
    // Starts posting `WM_CLOCK_MINUTE` to `target`, which outlives the clock.
    explicit MinuteClock(MessageTarget& target);
    // Stops and joins.
    ~MinuteClock();
    MinuteClock(const MinuteClock&) = delete;
    MinuteClock& operator=(const MinuteClock&) = delete;

  private:
    void Run();

    MessageTarget& m_target;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace orvalen
