/*
 * A wake event kept in a kernel counter: Signal adds to it and Poll empties it. Wait and WaitFor
 * sleep on the descriptor, then consume the signal through Poll, so a burst of signals releases
 * one waiter.
 */
#include "platform/linux/wake_eventfd.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace orvalen {

EventfdWakeEvent::EventfdWakeEvent() : m_fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (m_fd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

EventfdWakeEvent::~EventfdWakeEvent() {
    close(m_fd);
}

void EventfdWakeEvent::Signal() {
    const std::uint64_t one = 1;
    // Only a counter at its maximum refuses, and that is signalled already.
    while (write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool EventfdWakeEvent::Poll() {
    std::uint64_t count = 0;
    ssize_t got;
    do {
        got = read(m_fd, &count, sizeof count);  // resets the counter: signals merge
    } while (got < 0 && errno == EINTR);
    // With the counter at zero the non-blocking read fails, which means not signalled.
    return got == static_cast<ssize_t>(sizeof count);
}

void EventfdWakeEvent::Wait() {
    for (;;) {
        pollfd fd{m_fd, POLLIN, 0};
        // Another thread may empty the counter between the two calls; Poll then fails and the wait
        // resumes.
        if (poll(&fd, 1, -1) > 0 && Poll()) {
            return;
        }
    }
}

bool EventfdWakeEvent::WaitFor(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Rounded up, so that 0.4 ms left sleeps 1 ms rather than spinning on a zero timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{m_fd, POLLIN, 0};
        const int ready = poll(&fd, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
        if (ready > 0 && Poll()) {
            return true;
        }
        // Tested after polling, so a zero limit still looks once.
        if (left.count() <= 0) {
            return false;
        }
    }
}

}  // namespace orvalen
