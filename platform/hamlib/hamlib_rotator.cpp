/*
 * Drives a rotator through Hamlib's C calls behind the RotatorController interface. Open checks
 * the target, tries a rotctld server with a bounded connect, then creates, configures and opens a
 * handle, stored in m_rot only once all of that has succeeded. A null m_rot means closed, and the
 * motion and position methods then answer Io without entering Hamlib. Opening, closing and every
 * exchange run inside a HamlibCall, which holds the process-wide lock and keeps SIGPIPE back, and
 * FromHamlib turns result codes into a RotatorStatus.
 */
#include "platform/hamlib/hamlib_rotator.h"

#include <hamlib/rotator.h>
#include <netdb.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/translation.h"

namespace orvalen {

namespace {

// Set from the target's path alone: Open skips a token of this name, so the token list cannot
// replace the path that was checked.
constexpr std::string_view kPathToken = "rot_pathname";
// The limit holds for each address tried, not for the whole probe: a host with three silent
// addresses takes about three seconds.
constexpr int kProbeMilliseconds = 1000;
// One second per exchange and no repetition: a rotator that does not answer
// holds the worker, and the end of the program, for about a second.
constexpr std::pair<std::string_view, std::string_view> kQuickPort[] = {{"timeout", "1000"},
                                                                        {"retry", "0"}};

int Silent(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) {
    return 0;
}

// Runs before Open takes the Hamlib lock, so the once_flag alone keeps two opens from setting the
// callback together; the second waits until the first is done.
void SilenceHamlib() {
    static std::once_flag once;
    std::call_once(once, [] {
        rig_set_debug(RIG_DEBUG_NONE);
        rig_set_debug_callback(&Silent, nullptr);
    });
}

// A server that hangs up makes the next write raise SIGPIPE, which would end
// the program: the signal is held back for this thread during each call into
// Hamlib, and one that the call raised is taken away.
class SigpipeGuard {
  public:
    // Blocks first and looks afterwards. A SIGPIPE already pending at that point was not raised by
    // the guarded call, and m_wasPending keeps the destructor from consuming it.
    SigpipeGuard() {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_previous);
        sigset_t pending;
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
    }
    // The signal is taken away before the old mask returns; unblocking first would deliver it.
    ~SigpipeGuard() {
        if (!m_wasPending) {
            // A zero timeout makes sigtimedwait a poll: it fails with EAGAIN once nothing is
            // pending, which ends the loop. That failure overwrites errno, hence the saved copy.
            const timespec noWait{0, 0};
            const int saved = errno;
            while (sigtimedwait(&m_pipe, nullptr, &noWait) > 0) {
            }
            errno = saved;
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    SigpipeGuard(const SigpipeGuard&) = delete;
    SigpipeGuard& operator=(const SigpipeGuard&) = delete;

  private:
    sigset_t m_pipe;
    sigset_t m_previous;
    bool m_wasPending = false;
};

// Hamlib keeps process-wide state that its calls write without a lock (the
// text of the last diagnostic among it, silenced or not): one call into it at a
// time in the whole program, whichever controller or thread makes it.
std::mutex& HamlibMutex() {
    static std::mutex mutex;
    return mutex;
}

// Member order matters: the lock is taken before the signal mask changes and released after it is
// restored. The mutex is not recursive, so a method that holds a HamlibCall must not call another
// one that makes its own.
class HamlibCall {
  public:
    HamlibCall() : m_lock(HamlibMutex()) {}

  private:
    std::lock_guard<std::mutex> m_lock;
    SigpipeGuard m_pipe;
};

// Hamlib returns its errors negated, so -RIG_ETIMEOUT becomes RIG_ETIMEOUT before the switch.
// systemError counts only for RIG_EIO, where it tells a refused connection from other I/O
// failures.
RotatorStatus FromHamlib(int result, int systemError = 0) {
    const int code = std::abs(result);
    switch (code) {
        case RIG_OK:
            return {};
        case RIG_ETIMEOUT:
            return {RotatorError::Timeout, code, {}};
        case RIG_EIO:
            if (systemError == ECONNREFUSED) {
                return {RotatorError::ConnectionRefused, code, {}};
            }
            return {RotatorError::Io, code, {}};
        case RIG_EINVAL:
        case RIG_ECONF:
        case RIG_EDOM:
            return {RotatorError::InvalidParameter, code, {}};
        case RIG_ERJCTED:
            return {RotatorError::Rejected, code, {}};
        case RIG_ENIMPL:
        case RIG_ENAVAIL:
            return {RotatorError::NotAvailable, code, {}};
        default:
            return {RotatorError::Other, code, rigerror(result)};
    }
}

bool IsLocalPath(std::string_view key) {
    return key == kPathToken;
}

// Hamlib's own connect waits as long as the system does for a host that
// never answers; a connect of our own, bounded, comes first.
RotatorStatus ProbeServer(const std::string& hostAndPort) {
    // Splits at the last colon, since an IPv6 address has colons of its own: "[::1]:4533" gives
    // host "[::1]" and port "4533". getaddrinfo wants the address bare, so the brackets come off
    // next.
    const auto colon = hostAndPort.rfind(':');
    std::string host = hostAndPort.substr(0, colon);
    const std::string port = hostAndPort.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
        return {RotatorError::Io, 0,
                FillText(ORV_TR("Rotator", "serveur %1 introuvable"), {Quoted(host)})};
    }
    // This value stands if no address even yields a socket.
    RotatorStatus result{RotatorError::Io, 0, {}};
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        // Non-blocking, so that connect returns at once with EINPROGRESS and poll sets the limit.
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        int error = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            error = errno;
            if (error == EINPROGRESS) {
                pollfd p{fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, kProbeMilliseconds);
                socklen_t size = sizeof error;
                error = ready == 0 ? ETIMEDOUT : 0;
                // Writable only means that the connect has ended; SO_ERROR tells how, with 0 for
                // connected.
                if (ready > 0) {
                    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
                }
            }
        }
        ::close(fd);
        // One address that answers is enough. The probe's socket is already closed, as Hamlib
        // makes its own connection later.
        if (error == 0) {
            result = {};
            break;
        }
        // Each failure overwrites the one before: if the first address refuses and the last times
        // out, the caller gets Timeout.
        result = error == ECONNREFUSED ? RotatorStatus{RotatorError::ConnectionRefused, 0, {}}
                 : error == ETIMEDOUT  ? RotatorStatus{RotatorError::Timeout, 0, {}}
                                       : RotatorStatus{RotatorError::Io, 0, std::strerror(error)};
    }
    ::freeaddrinfo(found);
    return result;
}

}  // namespace

HamlibRotator::HamlibRotator(RotatorTarget target) : m_target(std::move(target)) {}

HamlibRotator::~HamlibRotator() {
    Close();
}

// Closes any earlier handle first, so a failed reopen leaves the rotator closed. m_range and
// m_elevation change only on success.
RotatorStatus HamlibRotator::Open() {
    Close();
    SilenceHamlib();
    if (m_target.kind == RotatorTargetKind::Malformed) {
        return {RotatorError::BadTarget, 0, m_target.problem};
    }
    if (m_target.kind == RotatorTargetKind::Device) {
        return {RotatorError::BadTarget, 0, ORV_TR("Rotator", "pas une cible Hamlib")};
    }
    // The probe comes before the HamlibCall, so waiting for a silent server does not hold up other
    // controllers.
    if (m_target.kind == RotatorTargetKind::Rotctld) {
        if (RotatorStatus s = ProbeServer(m_target.path); !s.Ok()) {
            return s;
        }
    }
    HamlibCall call;
    const rot_model_t model =
        m_target.kind == RotatorTargetKind::Rotctld ? ROT_MODEL_NETROTCTL : m_target.model;
    ROT* rot = rot_init(model);
    if (rot == nullptr) {
        return {RotatorError::UnknownModel, 0, std::to_string(model)};
    }
    // Until m_rot takes the handle over, every error return has to pass through here, or the
    // handle leaks.
    const auto fail = [rot](RotatorStatus s) {
        rot_cleanup(rot);
        return s;
    };
    const auto set = [rot](std::string_view name, std::string_view value) -> RotatorStatus {
        const std::string n(name);
        const std::string v(value);
        const token_t token = rot_token_lookup(rot, n.c_str());
        if (token == RIG_CONF_END) {
            return {RotatorError::BadTarget, 0,
                    FillText(ORV_TR("Rotator", "paramètre Hamlib inconnu %1"), {Quoted(n)})};
        }
        if (rot_set_conf(rot, token, v.c_str()) != RIG_OK) {
            return {RotatorError::InvalidParameter, 0, n + "=" + v};
        }
        return {};
    };
    // A model without a port, such as Hamlib's dummy rotator, needs no path.
    if (m_target.path.empty() && rot->caps->port_type != RIG_PORT_NONE) {
        return fail(
            {RotatorError::BadTarget, 0, ORV_TR("Rotator", "chemin du périphérique manquant")});
    }
    // Hamlib tries a missing device again for seconds; it is known at once.
    if (m_target.kind == RotatorTargetKind::Hamlib && m_target.path.starts_with('/') &&
        ::access(m_target.path.c_str(), F_OK) != 0) {
        return fail({RotatorError::Io, 0,
                     FillText(ORV_TR("Rotator", "périphérique introuvable : %1"),
                              {Quoted(m_target.path)})});
    }
    if (!m_target.path.empty()) {
        if (RotatorStatus s = set(kPathToken, m_target.path); !s.Ok()) {
            return fail(s);
        }
    }
    // The defaults go in before the target's tokens, so a target with "timeout" 3000 overrides the
    // 1000 set here.
    for (const auto& [name, value] : kQuickPort) {
        if (RotatorStatus s = set(name, value); !s.Ok()) {
            return fail(s);
        }
    }
    for (const auto& [name, value] : m_target.tokens) {
        if (IsLocalPath(name)) {
            continue;  // the path is the target's own
        }
        if (RotatorStatus s = set(name, value); !s.Ok()) {
            return fail(s);
        }
    }
    // Cleared so that an ECONNREFUSED left by earlier work is not taken for the outcome of
    // rot_open.
    errno = 0;
    const int result = rot_open(rot);
    if (result != RIG_OK) {
        return fail(FromHamlib(result, errno));
    }
    m_rot = rot;
    // Read after rot_open, because a rotctld server's limits are known only once it has been
    // asked.
    m_range = {rot->state.min_az, rot->state.max_az};
    // Emptied first: a reopen on an azimuth-only type must not keep the former elevation range.
    m_elevation = {};
    if (rot->caps->rot_type != ROT_TYPE_AZIMUTH) {
        m_elevation = {rot->state.min_el, rot->state.max_el};
    }
    return {};
}

// May be called repeatedly; a closed rotator returns before taking the lock. The result of
// rot_close is ignored, since the handle is freed either way.
void HamlibRotator::Close() {
    if (m_rot == nullptr) {
        return;
    }
    HamlibCall call;
    rot_close(m_rot);
    rot_cleanup(m_rot);
    m_rot = nullptr;
}

// Hamlib's call always takes both axes, so elevation is sent as 0.
RotatorStatus HamlibRotator::SetAzimuth(double azimuth) {
    if (m_rot == nullptr) {
        return {RotatorError::Io, 0, {}};
    }
    HamlibCall call;
    return FromHamlib(rot_set_position(m_rot, static_cast<azimuth_t>(azimuth), 0));
}

RotatorStatus HamlibRotator::SetPosition(double azimuth, double elevation) {
    if (m_rot == nullptr) {
        return {RotatorError::Io, 0, {}};
    }
    // Delegates before making a HamlibCall of its own: SetAzimuth takes the same lock, and taking
    // it twice in one thread would deadlock.
    if (!m_elevation.Present()) {
        return SetAzimuth(azimuth);
    }
    HamlibCall call;
    return FromHamlib(rot_set_position(m_rot, static_cast<azimuth_t>(azimuth),
                                       static_cast<elevation_t>(elevation)));
}

// On failure `azimuth` keeps the caller's value.
RotatorStatus HamlibRotator::GetAzimuth(double& azimuth) {
    if (m_rot == nullptr) {
        return {RotatorError::Io, 0, {}};
    }
    HamlibCall call;
    azimuth_t az = 0;
    elevation_t el = 0;
    RotatorStatus s = FromHamlib(rot_get_position(m_rot, &az, &el));
    if (s.Ok()) {
        azimuth = az;
    }
    return s;
}

RotatorStatus HamlibRotator::Park() {
    if (m_rot == nullptr) {
        return {RotatorError::Io, 0, {}};
    }
    HamlibCall call;
    return FromHamlib(rot_park(m_rot));
}

// Waits for the Hamlib lock as well: a stop asked during another thread's exchange goes out after
// it.
RotatorStatus HamlibRotator::Stop() {
    if (m_rot == nullptr) {
        return {RotatorError::Io, 0, {}};
    }
    HamlibCall call;
    return FromHamlib(rot_stop(m_rot));
}

// Nothing is checked or opened here; even a malformed target gets a controller, and its Open
// reports the problem.
std::unique_ptr<RotatorController> HamlibRotatorFactory::Create(const RotatorTarget& target) {
    return std::make_unique<HamlibRotator>(target);
}

}  // namespace orvalen
