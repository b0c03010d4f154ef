#include "window/minute_clock.h"

#include <algorithm>
#include <chrono>

namespace orvalen {

MinuteClock::MinuteClock(MessageTarget& target, unsigned message, std::chrono::milliseconds period)
    : m_target(target),
      m_message(message),
      m_period(std::max(period, std::chrono::milliseconds(1))),
      m_thread([this] { Run(); }) {}

MinuteClock::~MinuteClock() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void MinuteClock::Run() {
    using namespace std::chrono;
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // The system clock, not a steady one: a clock set forward or a machine
        // that slept shows the new time at the next minute.
        const auto since = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
        const system_clock::time_point next((since / m_period + 1) * m_period);
        if (m_wake.wait_until(lock, next, [this] { return m_stop; })) {
            break;
        }
        m_target.Post(m_message, 0);
    }
}

}  // namespace orvalen
