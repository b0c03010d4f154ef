// A datagram socket opener for the window's tests: the bound socket is one end
// of a local datagram pair that the test writes into, and a bind can be
// refused with an errno.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/datagram_socket.h"

namespace orvalen::test {

class FeedDatagramOpener : public DatagramSocketOpener {
  public:
    using Bind = DatagramBinding;

    FeedDatagramOpener() {
        int fds[2];
        // Datagram mode keeps each Send a separate message. Non-blocking mode lets Receive return
        // false when nothing waits, and makes Send throw on a full queue.
        if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds) != 0) {
            throw std::runtime_error("socketpair");
        }
        m_readEnd = fds[0];
        m_writeEnd = fds[1];
    }
    ~FeedDatagramOpener() override {
        close(m_readEnd);
        close(m_writeEnd);
    }
    FeedDatagramOpener(const FeedDatagramOpener&) = delete;
    FeedDatagramOpener& operator=(const FeedDatagramOpener&) = delete;

    // Waits for room while the listener has not read what was sent before.
    void Send(const std::vector<std::uint8_t>& datagram) {
        for (;;) {
            {
                std::lock_guard lock(m_mutex);
                const ssize_t n = send(m_writeEnd, datagram.data(), datagram.size(), 0);
                if (n == static_cast<ssize_t>(datagram.size())) {
                    ++m_sent;
                    return;
                }
                if (n >= 0 || errno != EAGAIN) {
                    throw std::runtime_error("send");
                }
            }
            pollfd room{m_writeEnd, POLLOUT, 0};
            poll(&room, 1, -1);
        }
    }
    // Binds fail with this errno from now on.
    void FailBind(int error) {
        std::lock_guard lock(m_mutex);
        m_bindError = error;
    }
    std::vector<Bind> Binds() {
        std::lock_guard lock(m_mutex);
        return m_binds;
    }
    void ClearBinds() {
        std::lock_guard lock(m_mutex);
        m_binds.clear();
    }
    // Waits until the listener has taken every datagram sent and waits again:
    // by then each has been handed over.
    bool WaitUntilRead(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_idleAfter == m_sent; });
    }

    // What CheckInterfaces answers from now on.
    void SetInterfaceReport(InterfaceReport report) {
        std::lock_guard lock(m_mutex);
        m_report = std::move(report);
    }

    std::unique_ptr<DatagramSocket> Open(const DatagramBinding& binding, int& error) override {
        std::lock_guard lock(m_mutex);
        m_binds.push_back(binding);
        if (m_bindError != 0) {
            error = m_bindError;
            return nullptr;
        }
        return std::make_unique<Socket>(*this);
    }
    InterfaceReport CheckInterfaces(const std::vector<std::string>&) override {
        std::lock_guard lock(m_mutex);
        return m_report;
    }

  private:
    class Socket : public DatagramSocket {
      public:
        explicit Socket(FeedDatagramOpener& owner) : m_owner(owner) {}
        bool WaitForDatagram(WakeEvent& wake, std::chrono::milliseconds limit) override {
            {
                std::lock_guard lock(m_owner.m_mutex);
                char probe;
                if (recv(m_owner.m_readEnd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) < 0) {
                    m_owner.m_idleAfter = m_owner.m_sent;
                    m_owner.m_changed.notify_all();
                }
            }
            pollfd fds[2] = {{m_owner.m_readEnd, POLLIN, 0}, {wake.PollDescriptor(), POLLIN, 0}};
            return poll(fds, 2, static_cast<int>(limit.count())) >= 0;
        }
        Received Receive(std::span<std::uint8_t> buffer, std::size_t& size) override {
            const ssize_t n = recv(m_owner.m_readEnd, buffer.data(), buffer.size(), MSG_TRUNC);
            if (n < 0) {
                return Received::Nothing;
            }
            size = static_cast<std::size_t>(n);
            return Received::Datagram;
        }

      private:
        FeedDatagramOpener& m_owner;
    };

    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_sent = 0;
    long m_idleAfter = 0;
    int m_bindError = 0;
    std::vector<Bind> m_binds;
    InterfaceReport m_report;
};

}  // namespace orvalen::test
