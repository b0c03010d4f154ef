// The thread that owns a Hamlib rotator: the window hands it the newest
// target through a latest-value mailbox and never waits for the rotator;
// faults and the position the rotator reports come back as posted messages.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/dialog.h"
#include "rotator/antenna_report.h"
#include "rotator/azimuth_choice.h"
#include "rotator/rotator_command.h"

namespace orvalen {

// A fault waits in the worker (no parameter); one per run of the worker.
inline constexpr unsigned WM_ROTATOR_FAULT = 1150;
// A newer reported position waits in the worker (no parameter); at most one
// is in the queue at a time.
inline constexpr unsigned WM_ROTATOR_POSITION = 1151;

// The worker's sense of time: the steady clock, or a test's.
class WorkerClock {
  public:
    virtual ~WorkerClock() = default;
    virtual PaceClock::time_point Now() const = 0;
    // Waits on `wake`, which `lock` holds, until it is notified or, with
    // `until`, until that moment by this clock (spurious returns allowed).
    virtual void Wait(std::condition_variable& wake, std::unique_lock<std::mutex>& lock,
                      std::optional<PaceClock::time_point> until) = 0;

    static WorkerClock& Steady();
};

enum class RotatorOrderKind {
    Follow,  // the computation's azimuth: deadband and pace apply
    Direct,  // the operator's own azimuth (go to, park at): always sent, paced
    Park,    // the controller's own park position
};

struct RotatorOrder {
    RotatorTarget target;
    int relative = 0;                    // the wanted azimuth in the rotator's frame, 0..359
    int deadband = 0;                    // whole degrees; 0: every change
    std::chrono::milliseconds interval;  // at most one command per interval
    // A turn the other way while the rotator moves stops it first and waits
    // this long (for the brake); 0: no wait.
    std::chrono::milliseconds reversalWait{0};
    RotatorOrderKind kind = RotatorOrderKind::Follow;
    // A target in the sky: its elevation, for a rotator with that axis (one
    // without takes the azimuth alone). The deadband and the pace apply to
    // both axes.
    std::optional<double> elevation{};
    // The turn of `relative` to send is the one nearest this azimuth of the
    // rotator's frame (a satellite pass's planned track) instead of the one
    // nearest the last command.
    std::optional<double> nearAzimuth{};
};

struct RotatorFault {
    RotatorStatus status;
    RotatorTarget target;
};

class RotatorWorker {
  public:
    // A lost connection or device is opened again at most this often.
    static constexpr std::chrono::milliseconds kReopenPause{1000};
    // While the rotator moves, its position is read this often.
    static constexpr std::chrono::milliseconds kPositionPoll{1000};
    // While it stands, slowly: a daemon that dies meanwhile is still noticed.
    static constexpr std::chrono::milliseconds kStandingPoll{5000};
    // The rotator still moves when its reported position changed this
    // recently. One poll interval and a half: a reading a second apart that
    // found it moving must not be missed by a command just before the next.
    static constexpr std::chrono::milliseconds kMovingWindow{1500};

    RotatorWorker(RotatorControllerFactory& factory, MessageTarget& window,
                  WorkerClock& clock = WorkerClock::Steady());
    ~RotatorWorker();
    RotatorWorker(const RotatorWorker&) = delete;
    RotatorWorker& operator=(const RotatorWorker&) = delete;

    // Window thread. Replaces an order not yet carried out; the thread starts
    // with the first order. Never waits for the rotator.
    void Command(RotatorOrder order);
    // Drops every order held (one waiting for the pace or a reversal) and
    // stops the rotator on `target`; nothing more is sent until a new order.
    void Halt(const RotatorTarget& target);
    // The antenna no longer follows: a follow order held, or waiting for a
    // link to come back, is dropped.
    void DropFollow();
    // Reads where the rotator on `target` points without commanding it, so
    // that the window shows the antenna before any order (one that does not
    // follow, say); the thread starts if it has not.
    void Watch(const RotatorTarget& target);
    // The rotator port changed: the handle is closed now, and the next order
    // opens its own target afresh.
    void Forget();
    // Ends the thread after the call in flight (each Hamlib exchange is bounded
    // by its time-out); the handle is closed when it returns. With
    // `haltRotator` a turn under way is stopped first.
    void Stop(bool haltRotator = false);

    std::optional<RotatorFault> TakeFault();
    // The ranges of both axes the rotator gave when it last opened; none
    // before. For choosing how a pass is flown.
    struct Axes {
        AzimuthRange azimuth;
        ElevationRange elevation;
    };
    std::optional<Axes> RotatorAxes();
    // The newest report since the last take: a position, or nullopt inside
    // when there is none to show (AntennaReport: none reported, the link
    // down, or no read for a while). Nothing when nothing new came.
    std::optional<std::optional<double>> TakePosition();

  private:
    using Clock = PaceClock;
    struct Link;

    void Start();
    void Run();
    void Report(const RotatorStatus& status, const RotatorTarget& target);
    void PublishPosition(std::optional<double> azimuth);
    // Publishes what the report lets the window show now; without the lock.
    void ShowReport();

    RotatorControllerFactory& m_factory;
    MessageTarget& m_window;
    WorkerClock& m_clock;
    // The worker thread's own: what the rotator last reported, and when that
    // turns stale with nothing else happening.
    AntennaReport m_report;
    std::optional<Clock::time_point> m_staleCheck;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<RotatorOrder> m_pending;
    // The last follow order, sent again once when a lost link is back.
    std::optional<RotatorOrder> m_resume;
    std::optional<RotatorTarget> m_halt;
    std::optional<RotatorTarget> m_watch;
    // Its own lock: set while the worker's is released around the open.
    std::mutex m_axesMutex;
    std::optional<Axes> m_axes;
    bool m_forget = false;
    bool m_stop = false;
    bool m_haltOnStop = false;
    std::optional<RotatorFault> m_fault;
    bool m_faultReported = false;
    std::optional<double> m_position;
    bool m_positionFresh = false;
    bool m_positionPosted = false;
};

}  // namespace orvalen
