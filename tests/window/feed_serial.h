// A serial port opener for the window's tests: COM1..COM4 are pipes that the
// test writes receiver output into, and an open can be refused with an errno.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial_port.h"

namespace orvalen {

class FeedSerialOpener : public SerialPortOpener {
  public:
    static constexpr int kPorts = 4;

    FeedSerialOpener() {
        for (Feed& f : m_feeds) {
            int fds[2];
            if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) != 0) {
                throw std::runtime_error("pipe2");
            }
            f.readEnd = fds[0];
            f.writeEnd = fds[1];
        }
    }
    ~FeedSerialOpener() override {
        for (Feed& f : m_feeds) {
            close(f.readEnd);
            close(f.writeEnd);
        }
    }
    FeedSerialOpener(const FeedSerialOpener&) = delete;
    FeedSerialOpener& operator=(const FeedSerialOpener&) = delete;

    std::string DeviceOf(int comNumber) const override {
        return "/dev/feed" + std::to_string(comNumber);
    }

    // The receiver on COMn sends these bytes.
    void Send(int com, std::string_view bytes) {
        std::lock_guard lock(m_mutex);
        Feed& f = At(com);
        if (write(f.writeEnd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("write");
        }
        ++f.sent;
    }
    // Opens of COMn fail with this errno from now on (0: they succeed).
    void FailOpen(int com, int error) {
        std::lock_guard lock(m_mutex);
        At(com).openError = error;
    }
    // COM numbers of the successful opens, in order.
    std::vector<int> Opened() {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }
    // Waits until COMn's reader has taken every byte sent and waits again:
    // by then each complete line has been handed over.
    bool WaitUntilRead(int com, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        Feed& f = At(com);
        return m_changed.wait_for(lock, limit, [&] { return f.idleAfter == f.sent; });
    }
    // Waits until COMn has been opened `count` times in all.
    bool WaitForOpens(int com, int count,
                      std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return At(com).opens >= count; });
    }

    // Our own texts stand for the codes beyond errno.
    std::string ProblemText(int com, int error) const override {
        return error == kPortTargetMalformed ? "COM" + std::to_string(com) + " mal écrit" : "";
    }

    std::unique_ptr<SerialPort> Open(int com, WakeEvent&, int& error) override {
        std::lock_guard lock(m_mutex);
        if (com < 1 || com > kPorts) {
            error = ENOENT;
            return nullptr;
        }
        Feed& f = At(com);
        if (f.openError != 0) {
            error = f.openError;
            return nullptr;
        }
        ++f.opens;
        m_opened.push_back(com);
        m_changed.notify_all();
        return std::make_unique<Port>(*this, f);
    }

  private:
    struct Feed {
        int readEnd = -1;
        int writeEnd = -1;
        int openError = 0;
        int opens = 0;
        long sent = 0;       // Send calls so far
        long idleAfter = 0;  // Send calls all read when the reader last began to wait
    };

    class Port : public SerialPort {
      public:
        Port(FeedSerialOpener& owner, Feed& feed) : m_owner(owner), m_feed(feed) {}
        using SerialPort::WaitForInput;
        bool WaitForInput(WakeEvent& wake, std::chrono::milliseconds limit) override {
            {
                std::lock_guard lock(m_owner.m_mutex);
                int waiting = 0;
                if (ioctl(m_feed.readEnd, FIONREAD, &waiting) == 0 && waiting == 0) {
                    m_feed.idleAfter = m_feed.sent;
                    m_owner.m_changed.notify_all();
                }
            }
            pollfd fds[2] = {{m_feed.readEnd, POLLIN, 0}, {wake.PollDescriptor(), POLLIN, 0}};
            return poll(fds, 2, limit.count() < 0 ? -1 : static_cast<int>(limit.count())) >= 0;
        }
        std::ptrdiff_t Read(char* buffer, std::size_t capacity) override {
            const ssize_t n = read(m_feed.readEnd, buffer, capacity);
            if (n < 0) {
                return errno == EAGAIN ? 0 : -1;
            }
            return n;
        }

      private:
        FeedSerialOpener& m_owner;
        Feed& m_feed;
    };

    Feed& At(int com) {
        if (com < 1 || com > kPorts) {
            throw std::out_of_range("COM number");
        }
        return m_feeds[static_cast<std::size_t>(com - 1)];
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<Feed, kPorts> m_feeds;
    std::vector<int> m_opened;
};

}  // namespace orvalen
