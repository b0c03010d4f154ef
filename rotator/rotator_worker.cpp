/*
 * Runs a rotator from one background thread, so that slow opens, commands and position queries do
 * not hold up the window. Callers leave requests in single slots under m_mutex (order, halt,
 * watch, forget), where a newer one replaces the older, and wake the thread. Run owns the
 * controller through its Link, takes the requests in a fixed priority, paces commands, polls the
 * position and looks for a lost link again. Results go back as a stored fault or position plus a
 * posted message, which the window answers with TakeFault or TakePosition. Stop has to end the
 * thread before the worker goes away.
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

// Differences within 0.05° count as no movement: 0.03 gives 0 and -0.2 gives -1, so jitter in the
// readings does not pass for a turn.
int Sign(double value) {
    return value > kStillDegrees ? 1 : (value < -kStillDegrees ? -1 : 0);
}

class SteadyWorkerClock : public WorkerClock {
  public:
    PaceClock::time_point Now() const override { return PaceClock::now(); }
    // May return early, as condition variables do; Run copes because it looks at all its state
    // again after each wait.
    void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
              std::optional<PaceClock::time_point> until) override {
        if (until) {
            wake.wait_until(lock, *until);
        } else {
            wake.wait(lock);
        }
    }
};

// Every call into a controller runs without the worker's lock.
class Unlocked {
  public:
    // The destructor locks again on every way out of the scope, including return, continue and an
    // exception. Requests may change in between, so what was read from the slots before must be
    // read again.
    explicit Unlocked(std::unique_lock<std::mutex>& lock) : m_lock(lock) { m_lock.unlock(); }
    ~Unlocked() { m_lock.lock(); }
    Unlocked(const Unlocked&) = delete;
    Unlocked& operator=(const Unlocked&) = delete;

  private:
    std::unique_lock<std::mutex>& m_lock;
};

}  // namespace

// One rotator's handle and what the worker knows of it; the thread's own.
struct RotatorWorker::Link {
    explicit Link(const WorkerClock& c) : clock(c) {}

    const WorkerClock& clock;
    std::unique_ptr<RotatorController> controller;
    RotatorTarget target;
    bool open = false;
    std::optional<SentCommand> last;  // for the deadband and the pace
    std::optional<double> lastCommanded;
    std::optional<double> lastElevation;  // sent with the last command, if any
    std::optional<Clock::time_point> lastOpen;
    std::optional<double> reported;  // the last position read
    bool polling = false;
    Clock::time_point nextPoll{};
    int stillReadings = 0;
    // When the rotator was last seen (or sent) moving, and which way it turns
    // in its own frame: +1 up, -1 down, 0 not known.
    std::optional<Clock::time_point> movedAt;
    int direction = 0;
    std::optional<Clock::time_point> reversalUntil;
    std::optional<RotatorOrder> lastFollow;
    bool linkLost = false;  // the link dropped; it is looked for again

    // False until a movement has been recorded, then true while the last one is no older than
    // kMovingWindow.
    bool Moving(Clock::time_point now) const { return movedAt && now - *movedAt <= kMovingWindow; }
    void PollIn(std::chrono::milliseconds delay) {
        polling = true;
        nextPoll = clock.Now() + delay;
    }
    // What a closed handle leaves: a reopened rotator may stand anywhere.
    void Closed() {
        // Clears the worker's knowledge but does not call Close on the controller. lastOpen,
        // lastFollow and linkLost stay, because the reopening pause and the resumed order depend
        // on them.
        open = false;
        last.reset();
        lastCommanded.reset();
        lastElevation.reset();
        reported.reset();
        polling = false;
        stillReadings = 0;
        movedAt.reset();
        direction = 0;
        reversalUntil.reset();
    }
};

WorkerClock& WorkerClock::Steady() {
    static SteadyWorkerClock clock;
    return clock;
}

RotatorWorker::RotatorWorker(RotatorControllerFactory& factory, MessageTarget& window,
                             WorkerClock& clock)
    : m_factory(factory), m_window(window), m_clock(clock) {}

RotatorWorker::~RotatorWorker() {
    Stop();
}

// Does nothing while a thread is already joinable. m_thread is used outside m_mutex, so the calls
// that start or join it must not run at the same time.
void RotatorWorker::Start() {
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the window works on without its rotator.
        }
    }
}

void RotatorWorker::Command(RotatorOrder order) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) {
            return;
        }
        // An order of another kind overrides the follow order kept for a lost link, which would
        // otherwise be sent after it.
        if (order.kind != RotatorOrderKind::Follow) {
            m_resume.reset();
        }
        m_pending = std::move(order);
    }
    // Notifying before the thread exists loses nothing, since Run examines the slots before its
    // first wait.
    m_wake.notify_one();
    Start();
}

void RotatorWorker::Halt(const RotatorTarget& target) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) {
            return;
        }
        // Waiting orders are dropped along with the halt, so the rotator is not set moving again
        // by an order given earlier.
        m_pending.reset();
        m_resume.reset();
        m_halt = target;
    }
    m_wake.notify_one();
    Start();
}

void RotatorWorker::DropFollow() {
    {
        std::lock_guard lock(m_mutex);
        // A pending order of another kind, such as Park, stays in its slot.
        if (m_pending && m_pending->kind == RotatorOrderKind::Follow) {
            m_pending.reset();
        }
        m_resume.reset();
    }
    m_wake.notify_one();
}

void RotatorWorker::Watch(const RotatorTarget& target) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) {
            return;
        }
        m_watch = target;
    }
    m_wake.notify_one();
    Start();
}

// Empties every slot and leaves closing the handle to the thread, which owns it. No thread is
// started, as without one there is no handle to close.
void RotatorWorker::Forget() {
    {
        std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_resume.reset();
        m_halt.reset();
        m_watch.reset();
        m_forget = true;
    }
    m_wake.notify_one();
}

// Waits for the thread to finish, which includes a controller call under way. A second call finds
// nothing to join, so the destructor may follow an explicit Stop.
void RotatorWorker::Stop(bool haltRotator) {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_haltOnStop = haltRotator;
        m_pending.reset();
        m_resume.reset();
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::optional<RotatorWorker::Axes> RotatorWorker::RotatorAxes() {
    // m_axes has a mutex of its own and holds the ranges read at the last successful open.
    std::lock_guard lock(m_axesMutex);
    return m_axes;
}

std::optional<RotatorFault> RotatorWorker::TakeFault() {
    std::lock_guard lock(m_mutex);
    // The exchange empties the slot, so a fault is handed out once.
    return std::exchange(m_fault, std::nullopt);
}

// The outer optional is empty when nothing new has come since the last call; the inner one is
// empty when the news is that no position is known.
std::optional<std::optional<double>> RotatorWorker::TakePosition() {
    std::lock_guard lock(m_mutex);
    // Cleared even when nothing is fresh, so that the next publication posts a message again.
    m_positionPosted = false;
    if (!m_positionFresh) {
        return std::nullopt;
    }
    m_positionFresh = false;
    return m_position;
}

// Takes m_mutex, so the caller must have released it. While m_faultReported is set, further faults
// are ignored and the first one stands.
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

// Keeps at most one message outstanding. If 10, 11 and 12 are published before the window reacts,
// one message is posted and TakePosition returns 12.
void RotatorWorker::PublishPosition(std::optional<double> azimuth) {
    bool post = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_positionFresh ? m_position == azimuth : false) {
            return;
        }
        m_position = azimuth;
        m_positionFresh = true;
        post = !m_positionPosted;
        m_positionPosted = true;
    }
    if (post) {
        m_window.Post(WM_ROTATOR_POSITION, 0);
    }
}

// Must run with m_mutex released, because PublishPosition locks it. A stale time already past is
// not kept, or the loop would find it due on every pass.
void RotatorWorker::ShowReport() {
    const Clock::time_point now = m_clock.Now();
    const std::optional<Clock::time_point> staleAt = m_report.StaleAt();
    m_staleCheck = staleAt && *staleAt > now ? staleAt : std::nullopt;
    PublishPosition(m_report.Shown(now));
}

// The lock is held throughout except inside Unlocked scopes. The lambdas share `link` and `lock`,
// and each one expects the lock held on entry unless its comment says it is released.
void RotatorWorker::Run() {
    Link link(m_clock);
    std::unique_lock lock(m_mutex);

    const auto closeHandle = [&] {
        {
            Unlocked unlocked(lock);
            if (link.controller) {
                link.controller->Close();
                link.controller.reset();
            }
        }
        link.Closed();
        // Forgetting the last open lets a different target be opened at once, without the pause
        // meant for retries of the same one.
        link.lastOpen.reset();
        link.lastFollow.reset();
        link.linkLost = false;
    };
    // The handle for `target`, made when the target differs.
    const auto useTarget = [&](const RotatorTarget& target) {
        if (link.controller && link.target == target) {
            return;
        }
        // The old controller is closed before the new one is created, in case both use the same
        // device. The new one is not opened yet; ensureOpen does that.
        closeHandle();
        link.target = target;
        Unlocked unlocked(lock);
        link.controller = m_factory.Create(link.target);
    };
    // With the lock released: the link is gone, the window hears it once.
    const auto lostLink = [&](const RotatorStatus& s) {
        m_report.OnLinkDown();
        ShowReport();
        Report(s, link.target);
    };
    // The second half of a loss, run with the lock held because it reads m_pending and writes
    // m_resume. The last follow order is kept for the reopened link unless a newer order is
    // waiting.
    const auto afterLoss = [&] {
        link.Closed();
        link.linkLost = true;
        if (link.lastFollow && !m_pending) {
            m_resume = link.lastFollow;
        }
    };
    // Opens when needed, with the lock released; false when it failed.
    const auto ensureOpen = [&](RotatorStatus& s) {
        if (link.open) {
            return true;
        }
        // Noted before the attempt, so a failed open counts for the reopening pause too.
        link.lastOpen = m_clock.Now();
        s = link.controller->Open();
        link.open = s.Ok();
        if (link.open) {
            // The ranges are read after a successful open, as a controller may not know them
            // earlier.
            const Axes axes{link.controller->Range(), link.controller->Elevation()};
            std::lock_guard axesLock(m_axesMutex);
            m_axes = axes;
        }
        return link.open;
    };

    // Opens a closed controller in order to stop it, without waiting for the reopening pause.
    // NotAvailable is not reported, since some rotators cannot be stopped.
    const auto halt = [&](const RotatorTarget& target) {
        useTarget(target);
        RotatorStatus s;
        {
            Unlocked unlocked(lock);
            if (ensureOpen(s)) {
                s = link.controller->Stop();
                if (s.LostLink()) {
                    link.controller->Close();
                }
            }
            if (!s.Ok() && s.error != RotatorError::NotAvailable) {
                if (s.LostLink()) {
                    lostLink(s);
                } else {
                    Report(s, link.target);
                }
            }
        }
        if (s.LostLink()) {
            afterLoss();
            return;
        }
        // The next command starts afresh from where the rotator stopped.
        link.last.reset();
        link.lastFollow.reset();
        link.reversalUntil.reset();
        link.movedAt.reset();
        link.direction = 0;
        link.stillReadings = 0;
        if (link.open) {
            link.PollIn(kPositionPoll);
        }
    };

    // Carries out one order: a park, or an azimuth with an optional elevation. A move that would
    // reverse a turning rotator sends a stop instead and puts the order back to wait.
    const auto send = [&](RotatorOrder order) {
        const Clock::time_point now = m_clock.Now();
        RotatorStatus s;
        bool reversal = false;
        std::optional<double> chosen;
        std::optional<double> sentElevation;
        std::optional<double> afterSend;  // read just after the command
        std::optional<double> position;
        Clock::time_point sent{};
        {
            Unlocked unlocked(lock);
            if (ensureOpen(s)) {
                if (order.kind == RotatorOrderKind::Park) {
                    s = link.controller->Park();
                    if (s.LostLink()) {
                        link.controller->Close();
                        link.open = false;
                    }
                } else {
                    double azimuth = 0.0;
                    std::optional<double> readOnTheWay;
                    s = ChooseRotatorAzimuth(
                        *link.controller, link.open, order.relative,
                        order.nearAzimuth ? order.nearAzimuth : link.lastCommanded, azimuth,
                        readOnTheWay);
                    // Where the rotator stands: the reading just made if there was one, else the
                    // last one polled.
                    const std::optional<double> from = readOnTheWay ? readOnTheWay : link.reported;
                    // A reversal needs a rotator seen moving in a known direction and a target on
                    // the other side. Turning up (+1) at 100 with a new azimuth of 80, Sign(-20)
                    // is -1, so the rotator is stopped first.
                    reversal = s.Ok() && order.reversalWait.count() > 0 && link.Moving(now) &&
                               link.direction != 0 && from &&
                               Sign(azimuth - *from) == -link.direction;
                    if (reversal) {
                        s = link.controller->Stop();
                    } else if (s.Ok()) {
                        s = SendRotatorPosition(*link.controller, link.open, azimuth,
                                                order.elevation, sentElevation);
                        chosen = azimuth;
                    }
                    position = from;
                }
            }
            // The pace runs from the command's arrival, not from the decision:
            // an open and a position query may come between the two.
            sent = m_clock.Now();
            if (s.Ok() && !reversal) {
                double azimuth = 0.0;
                // A failed reading here does not undo the command, which has already been
                // accepted; the next poll deals with a link that is gone.
                if (link.controller->GetAzimuth(azimuth).Ok()) {
                    m_report.OnRead(azimuth, m_clock.Now());
                    afterSend = azimuth;
                    // Keeps the position from before the command when known, as the direction is
                    // worked out from it further down.
                    position = position ? position : std::optional(azimuth);
                } else {
                    m_report.OnNoPosition(m_clock.Now());
                }
                ShowReport();
            } else if (s.LostLink()) {
                lostLink(s);
            } else if (!s.Ok() && !(reversal && s.error == RotatorError::NotAvailable)) {
                Report(s, link.target);
            }
        }
        if (s.LostLink()) {
            // Read before the order can be moved from. A follow order that was lost on the way
            // then replaces the older one afterLoss may have put in m_resume.
            const bool follow = order.kind == RotatorOrderKind::Follow;
            afterLoss();
            if (follow && !m_pending) {
                m_resume = std::move(order);
            }
            return;
        }
        if (!link.open) {
            // Refused at open (a malformed target, an unknown model): the
            // next order tries again, no sooner than the reopening pause.
            link.Closed();
            return;
        }
        if (reversal) {
            // Stopped for the brake; the newest order goes once the wait is over.
            link.reversalUntil = sent + order.reversalWait;
            // Without this the waiting order would be judged a reversal again from the same old
            // movement. Polls during the wait may still record new movement.
            link.movedAt.reset();
            link.direction = 0;
            link.PollIn(kPositionPoll);
            // An order that came while the lock was released is newer and keeps the slot.
            if (!m_pending) {
                m_pending = std::move(order);
            }
            return;
        }
        // The order was refused though the link holds: it is dropped, and what is known of the
        // last accepted command stays.
        if (!s.Ok()) {
            return;
        }
        link.linkLost = false;
        link.last = SentCommand{order.relative, sent};
        // Empty after a park, so the next command without a nearAzimuth reads the position instead
        // of starting from an outdated azimuth.
        link.lastCommanded = chosen;
        link.lastElevation = sentElevation;
        // The turn's way from where it stood; the newest reading for what follows.
        link.reported = afterSend ? afterSend : position;
        // Standing at 100 and sent to 130 gives +1; a park has no chosen azimuth and gives 0.
        link.direction = chosen && position ? Sign(*chosen - *position) : 0;
        link.movedAt = sent;
        link.stillReadings = 0;
        link.PollIn(kPositionPoll);
        if (order.kind == RotatorOrderKind::Follow) {
            link.lastFollow = std::move(order);
        } else {
            link.lastFollow.reset();
        }
    };

    // Needs an open controller. Reads the position once, updates movement and direction from it,
    // and sets the time of the next poll.
    const auto poll = [&] {
        double azimuth = 0.0;
        RotatorStatus s;
        {
            Unlocked unlocked(lock);
            s = link.controller->GetAzimuth(azimuth);
            if (s.Ok()) {
                m_report.OnRead(azimuth, m_clock.Now());
                ShowReport();
            } else if (s.LostLink()) {
                link.controller->Close();
                lostLink(s);
            }
        }
        const Clock::time_point now = m_clock.Now();
        if (s.LostLink()) {
            afterLoss();
            return;
        }
        if (!s.Ok()) {
            // Polling stays off until a later command or opening turns it on again through PollIn.
            link.polling = false;  // it reports no position
            return;
        }
        // The first reading has nothing to compare with and counts as movement.
        const bool still = link.reported && std::fabs(azimuth - *link.reported) < kStillDegrees;
        if (!still) {
            // Heading for the azimuth commanded, else the way it was seen going.
            const int towards = link.lastCommanded ? Sign(*link.lastCommanded - azimuth) : 0;
            if (towards != 0) {
                link.direction = towards;
            } else if (link.reported) {
                link.direction = Sign(azimuth - *link.reported);
            }
            link.movedAt = now;
        }
        link.stillReadings = still ? link.stillReadings + 1 : 0;
        link.reported = azimuth;
        // Readings of 100.00, 100.02 and 100.03 after an opening count 0, 1 and 2, so the third
        // one changes the interval to kStandingPoll.
        link.PollIn(link.stillReadings >= kStillReadings ? kStandingPoll : kPositionPoll);
    };

    // A lost link is looked for again: the follow order waiting for it goes
    // as soon as it opens; without one, the position alone comes back.
    const auto reconnect = [&] {
        RotatorStatus s;
        {
            Unlocked unlocked(lock);
            ensureOpen(s);
        }
        if (link.open) {
            link.linkLost = false;
            link.PollIn(std::chrono::milliseconds{0});
        }
    };

    // Each pass does the first thing that is due and starts over, because the lock was released
    // meanwhile and a more urgent request may have arrived. The wait at the end is reached when
    // nothing is due.
    while (!m_stop) {
        if (m_forget) {
            m_forget = false;
            closeHandle();
            link.target = RotatorTarget{};
            m_report.Clear();
            {
                Unlocked unlocked(lock);
                ShowReport();
            }
            continue;
        }
        if (m_halt) {
            // Moved out and cleared before halting, so a new Halt arriving while the lock is
            // released is not wiped out.
            const RotatorTarget target = std::move(*m_halt);
            m_halt.reset();
            halt(target);
            continue;
        }
        if (m_watch) {
            const RotatorTarget target = std::move(*m_watch);
            m_watch.reset();
            useTarget(target);
            // A pending order opens the handle itself, and an open one on the same target needs
            // nothing more.
            if (!link.open && !m_pending) {
                RotatorStatus s;
                {
                    Unlocked unlocked(lock);
                    if (!ensureOpen(s)) {
                        if (s.LostLink()) {
                            lostLink(s);
                        } else {
                            Report(s, link.target);
                        }
                    }
                }
                if (link.open) {
                    link.PollIn(std::chrono::milliseconds{0});
                } else if (s.LostLink()) {
                    afterLoss();  // looked for again, slowly
                }
            }
            continue;
        }
        const Clock::time_point now = m_clock.Now();
        std::optional<Clock::time_point> wakeAt;
        const auto wakeBy = [&](Clock::time_point at) {
            wakeAt = wakeAt ? std::min(*wakeAt, at) : at;
        };
        // Until then a closed handle is not opened again.
        const Clock::time_point reopenAt =
            !link.open && link.lastOpen ? *link.lastOpen + kReopenPause : now;
        // The order kept from a lost link becomes pending once the reopening pause is over, and
        // sending it then opens the link.
        if (!m_pending && m_resume && link.controller && !link.open) {
            if (now < reopenAt) {
                wakeBy(reopenAt);
            } else {
                m_pending = std::exchange(m_resume, std::nullopt);
                continue;
            }
        }
        if (m_pending && !(m_pending->target == link.target && link.controller)) {
            // Starts over after the change, as the pending order may have been replaced while the
            // controller was being created.
            useTarget(m_pending->target);
            continue;
        }
        if (m_pending) {
            const RotatorOrder& order = *m_pending;
            PaceDecision d{PaceAction::Send};
            if (link.reversalUntil && now < *link.reversalUntil) {
                // The wait after a stop for reversal holds back orders of every kind.
                d = {PaceAction::Wait, *link.reversalUntil};
            } else if (order.kind == RotatorOrderKind::Follow) {
                d = DecidePace(order.relative, link.last, order.deadband, order.interval, now);
                // Still in the azimuth's deadband, a target that rose or sank
                // by as much is a new command all the same.
                if (d.action == PaceAction::Drop && order.elevation && link.lastElevation &&
                    std::fabs(*order.elevation - *link.lastElevation) >=
                        std::max(order.deadband, 1)) {
                    // DecidePace returned Drop, so link.last is set. With a deadband of 3, an
                    // elevation going from 20 to 23 is sent, after what is left of the interval;
                    // with 0 the threshold is 1 degree.
                    d = now < link.last->at + order.interval
                            ? PaceDecision{PaceAction::Wait, link.last->at + order.interval}
                            : PaceDecision{PaceAction::Send};
                }
            } else if (link.last && now < link.last->at + order.interval) {
                // Orders that do not follow skip the deadband and wait for the interval alone, so
                // the same azimuth can be sent twice.
                d = {PaceAction::Wait, link.last->at + order.interval};
            }
            if (d.action == PaceAction::Drop) {
                m_pending.reset();
                continue;
            }
            if (d.action == PaceAction::Wait) {
                // The order stays in its slot during the wait, where a newer one can replace it.
                wakeBy(d.until);
            } else if (now < reopenAt) {
                wakeBy(reopenAt);
            } else {
                link.reversalUntil.reset();
                // The slot is emptied before sending, because send releases the lock and then
                // takes anything in m_pending for a newer order. `order` refers into the slot and
                // must not be used after this.
                RotatorOrder taken = std::move(*m_pending);
                m_pending.reset();
                send(std::move(taken));
                continue;
            }
        }
        if (link.open && link.polling) {
            if (now >= link.nextPoll) {
                poll();
                continue;
            }
            wakeBy(link.nextPoll);
        }
        // Applies when no order is waiting to reopen the link: attempts are kStandingPoll apart,
        // counted from the last one.
        if (link.linkLost && !link.open && link.controller && !m_resume && !m_pending) {
            const Clock::time_point at = link.lastOpen ? *link.lastOpen + kStandingPoll : now;
            if (now >= at) {
                reconnect();
                continue;
            }
            wakeBy(at);
        }
        if (m_staleCheck) {
            if (now >= *m_staleCheck) {
                // No read has succeeded for a while: the report goes.
                Unlocked unlocked(lock);
                // Recomputes m_staleCheck as well, so the same deadline does not come due again.
                ShowReport();
                continue;
            }
            wakeBy(*m_staleCheck);
        }
        // Sleeps until the earliest deadline collected above, or until notified when there is
        // none.
        m_clock.Wait(m_wake, lock, wakeAt);
    }
    // Read while the lock is still held, since Stop writes it under the same mutex.
    const bool haltRotator = m_haltOnStop;
    lock.unlock();
    if (link.controller) {
        // The rotator is stopped on request and if the link is open; the result is not looked at,
        // as the worker is ending.
        if (haltRotator && link.open) {
            link.controller->Stop();
        }
        link.controller->Close();
    }
}

}  // namespace orvalen
