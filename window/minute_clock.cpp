#include "window/minute_clock.h"

#include <chrono>

namespace orvalen {

MinuteClock::MinuteClock(MessageTarget& target) : m_target(target), m_thread([this] { Run(); }) {}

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
        const auto next = ceil<minutes>(system_clock::now() + milliseconds(1));
        if (m_wake.wait_until(lock, next, [this] { return m_stop; })) {
            break;
        }
        m_target.Post(WM_CLOCK_MINUTE, 0);
    }
}

}  // namespace orvalen
