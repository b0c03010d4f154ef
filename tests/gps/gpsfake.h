// A real gpsd, started by gpsfake on a free loopback port and fed a log.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// A loopback TCP port that nobody listened on a moment ago.
inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

inline bool AcceptsConnections(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// A loopback TCP port held for a test's whole life: bound but never listening,
// so a connection to it is refused and no other process of a parallel run can
// take it, while gpsd, which binds with SO_REUSEADDR, may still listen on it.
class ReservedLoopbackPort {
  public:
    ReservedLoopbackPort() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_fd >= 0 && setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
            bind(m_fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~ReservedLoopbackPort() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    ReservedLoopbackPort(const ReservedLoopbackPort&) = delete;
    ReservedLoopbackPort& operator=(const ReservedLoopbackPort&) = delete;
    int Port() const { return m_port; }

  private:
    int m_fd = -1;
    int m_port = 0;
};

// Whether a client that asks gpsd for its sentences gets one before `deadline`.
inline bool ServesSentences(int port, std::chrono::steady_clock::time_point deadline) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const char watch[] = "?WATCH={\"enable\":true,\"nmea\":true};\n";
    bool served = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  send(fd, watch, sizeof watch - 1, MSG_NOSIGNAL) > 0;
    bool sentence = false;
    while (served && !sentence) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        char bytes[4096];
        ssize_t count = 0;
        served = left.count() > 0 && poll(&waiting, 1, static_cast<int>(left.count())) == 1 &&
                 (count = recv(fd, bytes, sizeof bytes, 0)) > 0;
        sentence = served && std::string_view(bytes, static_cast<std::size_t>(count)).find('$') !=
                                 std::string_view::npos;
    }
    close(fd);
    return sentence;
}

class GpsFake {
  public:
    ~GpsFake() { Stop(); }

    // gpsfake plays `log` over and over, one sentence every `cycle` seconds,
    // through a gpsd listening on `port`; in a process group of its own.
    bool Start(int port, const std::string& log, const char* cycle = "0.01") {
        // Now and then a gpsfake listens but never feeds its gpsd: such a start
        // is the harness's fault, not the client's, so it is made again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!Spawn(port, log, cycle)) {
                return false;
            }
            if (ServesSentences(port, std::chrono::steady_clock::now() + std::chrono::seconds(5))) {
                return true;
            }
            Stop();
        }
        return false;
    }
    // Ends gpsfake and its gpsd, the group they form.
    void Stop() {
        if (m_pid <= 0) {
            return;
        }
        kill(-m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (waitpid(m_pid, nullptr, WNOHANG) != m_pid) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(-m_pid, SIGKILL);
                waitpid(m_pid, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(-m_pid, SIGKILL);  // a daemon that outlived gpsfake goes too
        m_pid = -1;
    }

  private:
    bool Spawn(int port, const std::string& log, const char* cycle) {
        const std::string portText = std::to_string(port);
        // -n: gpsd opens the fake receiver as soon as it is added, so a client
        // that asked for sentences before that is not left waiting.
        std::vector<const char*> argv = {"gpsfake",        "-q",        "-n",   "-c", cycle, "-P",
                                         portText.c_str(), log.c_str(), nullptr};
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const int failed = posix_spawnp(&m_pid, "gpsfake", nullptr, &attributes,
                                        const_cast<char* const*>(argv.data()), environ);
        posix_spawnattr_destroy(&attributes);
        if (failed != 0) {
            m_pid = -1;
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!AcceptsConnections(port)) {
            if (std::chrono::steady_clock::now() > deadline ||
                waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
                Stop();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    pid_t m_pid = -1;
};
