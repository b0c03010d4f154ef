// A real gpsd, started by gpsfake on a free loopback port and fed a log.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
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

class GpsFake {
  public:
    ~GpsFake() { Stop(); }

    // gpsfake plays `log` over and over, one sentence every `cycle` seconds,
    // through a gpsd listening on `port`; in a process group of its own.
    bool Start(int port, const std::string& log, const char* cycle = "0.01") {
        const std::string portText = std::to_string(port);
        std::vector<const char*> argv = {"gpsfake",        "-q",        "-c",   cycle, "-P",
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
    pid_t m_pid = -1;
};
