/*
 * Drives the rotator from a separate thread, so that slow opens and queries do not hold up whoever
 * gives the orders. Command fills a single slot in which a newer order replaces an unsent one; Run
 * paces it, sends it, then polls the position until the rotator is still. Faults and positions
 * travel back through members guarded by m_mutex, and a posted message tells the window to collect
 * them with TakeFault or TakePosition. The controller and its history are locals of Run, so they
 * need no lock.
 */
#include "rotator/rotator_worker.h"

#include <cmath>
#include <memory>
#include <system_error>

namespace orvalen {

namespace {
// Readings this close are the same position.
constexpr double kStillDegrees = 0.05;
// The rotator has stopped once this many readings in a row found it still
// (one alone may come before a slow controller starts).
constexpr int kStillReadings = 2;
}  // namespace

RotatorWorker::RotatorWorker(RotatorControllerFactory& factory, MessageTarget& window)
    : m_factory(factory), m_window(window) {}

// The thread uses this object's members and must be joined before they are destroyed.
RotatorWorker::~RotatorWorker() {
    Stop();
}

// m_thread is read and assigned without the lock, so Command and Stop must not run concurrently
// with each other.
void RotatorWorker::Command(RotatorOrder order) {
    {
        std::lock_guard lock(m_mutex);
        // Refusing orders after Stop also keeps a new thread from being started once the old one
        // is joined.
        if (m_stop) {
            return;
        }
        m_pending = std::move(order);
    }
    m_wake.notify_one();
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the window works on without its rotator.
        }
    }
}

void RotatorWorker::Forget() {
    {
        std::lock_guard lock(m_mutex);
        // The slot is emptied here, not in Run, so an order given after Forget survives the
        // closing.
        m_pending.reset();
        m_forget = true;
    }
    m_wake.notify_one();
}

void RotatorWorker::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_pending.reset();
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        // A controller call already under way has to return before the join can finish.
        m_thread.join();
    }
}

// Taking the fault does not clear m_faultReported, so it does not by itself allow another report.
std::optional<RotatorFault> RotatorWorker::TakeFault() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_fault, std::nullopt);
}

// An empty outer optional means nothing new; an empty inner one means the position is unknown.
std::optional<std::optional<double>> RotatorWorker::TakePosition() {
    std::lock_guard lock(m_mutex);
    m_positionPosted = false;
    if (!m_positionFresh) {
        return std::nullopt;
    }
    m_positionFresh = false;
    return m_position;
}

void RotatorWorker::Report(const RotatorStatus& status, const RotatorTarget& target) {
    {
        std::lock_guard lock(m_mutex);
        if (m_faultReported) {
            return;
        }
        m_faultReported = true;
        m_fault = RotatorFault{status, target};
    }
    m_window.Post(WM_ROTATOR_FAULT, 0);
}

void RotatorWorker::PublishPosition(std::optional<double> azimuth) {
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        // A repeat is dropped only while the same value is still unread.
        if (m_positionFresh ? m_position == azimuth : false) {
            return;
        }
        m_position = azimuth;
        m_positionFresh = true;
        // One message at a time is enough: later readings overwrite m_position, and the window
        // collects the newest.
        post = !m_positionPosted;
        m_positionPosted = true;
    }
    if (post) {
        m_window.Post(WM_ROTATOR_POSITION, 0);
    }
}

void RotatorWorker::Run() {
    std::unique_ptr<RotatorController> controller;
    RotatorTarget current;
    bool open = false;
    // `last` holds the wanted direction for pacing; lastCommanded holds the azimuth in the
    // rotator's own frame, where 10 and 370 differ.
    std::optional<SentCommand> last;
    std::optional<double> lastCommanded;
    std::optional<Clock::time_point> lastOpen;
    std::optional<double> lastReported;
    std::optional<Clock::time_point> nextPoll;  // set while the rotator moves
    int stillReadings = 0;

    // Every call into the controller runs without the lock.
    std::unique_lock lock(m_mutex);
    // Call with the lock held. It is released during Close, so m_pending and the flags may have
    // changed on return, which is why the loop starts over afterwards.
    const auto closeHandle = [&] {
        lock.unlock();
        if (controller) {
            controller->Close();
            controller.reset();
        }
        lock.lock();
        open = false;
        last.reset();
        lastCommanded.reset();
        lastOpen.reset();
        lastReported.reset();
        nextPoll.reset();
    };

    while (!m_stop) {
        if (m_forget) {
            m_forget = false;
            closeHandle();
            current = RotatorTarget{};
            lock.unlock();
            PublishPosition(std::nullopt);
            lock.lock();
            continue;
        }
        const Clock::time_point now = Clock::now();
        std::optional<Clock::time_point> wakeAt;
        if (m_pending && !(m_pending->target == current && controller)) {
            // Another target: the old handle goes first.
            RotatorTarget target = m_pending->target;
            closeHandle();
            current = std::move(target);
            lock.unlock();
            controller = m_factory.Create(current);
            lock.lock();
            continue;
        }
        if (m_pending) {
            // With a deadband of 5 and a last direction of 350, 353 is dropped, while 2 is 12
            // degrees away and is sent or made to wait.
            const PaceDecision d = DecidePace(m_pending->relative, last, m_pending->deadband,
                                              m_pending->interval, now);
            if (d.action == PaceAction::Drop) {
                m_pending.reset();
                continue;
            }
            if (d.action == PaceAction::Wait) {
                // The order stays in its slot while waiting, so a newer one can still replace it.
                wakeAt = d.until;
            } else if (!open && lastOpen && now < *lastOpen + kReopenPause) {
                // Attempts to open are spaced by kReopenPause, so frequent orders do not hammer a
                // dead link.
                wakeAt = *lastOpen + kReopenPause;
            } else {
                // Emptying the slot before unlocking keeps an order that arrives during the send
                // from being wiped out with this one.
                const RotatorOrder order = std::move(*m_pending);
                m_pending.reset();
                lock.unlock();
                if (!open) {
                    lastOpen = now;
                }
                double commanded = 0.0;
                const RotatorStatus s =
                    CommandRotator(*controller, open, order.relative, lastCommanded, commanded);
                // The pace runs from the command's arrival, not from the decision: an
                // open and a position query may come between the two.
                const Clock::time_point sent = Clock::now();
                std::optional<double> position;
                bool reports = false;
                if (s.Ok()) {
                    double azimuth = 0.0;
                    reports = controller->GetAzimuth(azimuth).Ok();
                    if (reports) {
                        position = azimuth;
                    }
                    PublishPosition(position);
                } else {
                    Report(s, current);
                }
                lock.lock();
                // A failed order is not retried, but it leaves `last` alone, so asking again for
                // that direction is not dropped on its account.
                if (s.Ok()) {
                    last = SentCommand{order.relative, sent};
                    lastCommanded = commanded;
                    lastReported = position;
                    // A rotator that gave no position is not polled.
                    nextPoll = reports ? std::optional(Clock::now() + kPositionPoll) : std::nullopt;
                    stillReadings = 0;
                }
                continue;
            }
        }
        if (nextPoll && open) {
            if (now >= *nextPoll) {
                lock.unlock();
                double azimuth = 0.0;
                const RotatorStatus s = controller->GetAzimuth(azimuth);
                if (s.Ok()) {
                    PublishPosition(azimuth);
                } else if (s.LostLink()) {
                    controller->Close();
                }
                lock.lock();
                // Any failed reading ends the polling until the next successful command; only a
                // lost link also forces a new open.
                if (!s.Ok()) {
                    if (s.LostLink()) {
                        open = false;
                    }
                    nextPoll.reset();
                } else {
                    // After a first reading of 90.00, polls of 90.02 and 90.03 count two still
                    // readings and end the polling; 91 would reset the count.
                    const bool still =
                        lastReported && std::fabs(azimuth - *lastReported) < kStillDegrees;
                    stillReadings = still ? stillReadings + 1 : 0;
                    lastReported = azimuth;
                    nextPoll = stillReadings >= kStillReadings
                                   ? std::nullopt
                                   : std::optional(Clock::now() + kPositionPoll);
                }
                continue;
            }
            // The earlier deadline wins, so polling goes on while an order waits its turn.
            wakeAt = wakeAt ? std::min(*wakeAt, *nextPoll) : *nextPoll;
        }
        // The lock is held from the checks above until the wait, so a notification cannot slip
        // between them. An early wake-up only runs the checks again.
        if (wakeAt) {
            m_wake.wait_until(lock, *wakeAt);
        } else {
            m_wake.wait(lock);
        }
    }
    // The last Close also runs unlocked, so a slow device does not block the Take calls.
    lock.unlock();
    if (controller) {
        controller->Close();
    }
}

}  // namespace orvalen
