// A pseudo-terminal standing in for a GPS receiver, and a settings store that
// maps COMn to any device.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "platform/profile_store.h"

namespace orvalen {

class PortMapStore : public ProfileStore {
  public:
    void Map(int comNumber, std::string path) {
        m_entries["COM" + std::to_string(comNumber)] = std::move(path);
    }
    unsigned GetProfileInt(std::string_view, std::string_view, int fallback) override {
        return static_cast<unsigned>(fallback);
    }
    std::string GetProfileString(std::string_view section, std::string_view entry,
                                 std::string_view fallback) override {
        const auto it = m_entries.find(std::string(entry));
        return section == "Ports" && it != m_entries.end() ? it->second : std::string(fallback);
    }
    bool WriteProfileInt(std::string_view, std::string_view, int) override { return false; }
    bool WriteProfileString(std::string_view, std::string_view, std::string_view) override {
        return false;
    }

  private:
    std::map<std::string, std::string> m_entries;
};

// The test holds the master side; the reader opens the slave by its path.
class Pty {
  public:
    Pty() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        char name[128] = {};
        if (m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0 &&
            ptsname_r(m_master, name, sizeof name) == 0) {
            m_slavePath = name;
        }
    }
    ~Pty() { CloseMaster(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return !m_slavePath.empty(); }
    const std::string& SlavePath() const { return m_slavePath; }
    int Master() const { return m_master; }

    // On a non-blocking master a full line waits until the kernel has moved
    // bytes on (for at most five seconds), as a blocking write would.
    bool Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = write(m_master, bytes.data(), bytes.size());
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd room{m_master, POLLOUT, 0};
                if (poll(&room, 1, 5000) != 1) {
                    return false;
                }
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    void CloseMaster() {
        if (m_master >= 0) {
            close(m_master);
            m_master = -1;
        }
    }

    // The slave side is open and was set up at 4800 baud (the master sees the
    // slave's settings), so what is written now reaches a raw line.
    bool WaitUntilOpenedRaw(std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        return WaitUntil(limit, [this] {
            termios line{};
            return !SlaveClosed() && tcgetattr(m_master, &line) == 0 && cfgetispeed(&line) == B4800;
        });
    }
    // A pty master reports a hang-up while no slave descriptor is open.
    bool SlaveClosed() const {
        pollfd fd{m_master, POLLOUT, 0};
        return poll(&fd, 1, 0) == 1 && (fd.revents & POLLHUP) != 0;
    }
    bool WaitUntilSlaveClosed(std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        return WaitUntil(limit, [this] { return SlaveClosed(); });
    }

  private:
    template <class Condition>
    static bool WaitUntil(std::chrono::milliseconds limit, Condition condition) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    int m_master = -1;
    std::string m_slavePath;
};

}  // namespace orvalen
