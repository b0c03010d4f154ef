// A datagram socket opener for the window's tests: the bound socket is one end
// of a local datagram pair that the test writes into, and a bind can be
// refused with an errno.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "platform/datagram_socket.h"

namespace orvalen::test {

// One socket pair lives as long as the opener, and the sockets it hands out borrow the read end,
// so the opener must outlive them.
class FeedDatagramOpener : public DatagramSocketOpener {
  public:
    struct Bind {
        int port;
        std::uint32_t address;
    };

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

    void Send(const std::vector<std::uint8_t>& datagram) {
        // Held across both the send and the count. Otherwise the listener could read the datagram
        // and record itself idle at the old count, and WaitUntilRead would time out.
        std::lock_guard lock(m_mutex);
        if (send(m_writeEnd, datagram.data(), datagram.size(), 0) !=
            static_cast<ssize_t>(datagram.size())) {
            throw std::runtime_error("send");
        }
        ++m_sent;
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
        // True at once if nothing was ever sent; false when the limit runs out.
        return m_changed.wait_for(lock, limit, [&] { return m_idleAfter == m_sent; });
    }

    std::unique_ptr<DatagramSocket> Open(int port, std::uint32_t address, int& error) override {
        std::lock_guard lock(m_mutex);
        // Recorded before the refusal, so failed binds are listed too.
        m_binds.push_back({port, address});
        if (m_bindError != 0) {
            error = m_bindError;
            return nullptr;
        }
        // Sockets share one queue: datagrams left unread by one go to the next.
        return std::make_unique<Socket>(*this);
    }

  private:
    class Socket : public DatagramSocket {
      public:
        explicit Socket(FeedDatagramOpener& owner) : m_owner(owner) {}
        bool WaitForDatagram(WakeEvent& wake) override {
            {
                std::lock_guard lock(m_owner.m_mutex);
                char probe;
                // Peeking leaves the datagram in the queue. An empty datagram gives 0, not an
                // error, so it does not count as idle.
                if (recv(m_owner.m_readEnd, &probe, 1, MSG_PEEK | MSG_DONTWAIT) < 0) {
                    m_owner.m_idleAfter = m_owner.m_sent;
                    m_owner.m_changed.notify_all();
                }
            }
            // Polled without the lock, or Send could never get in. There is no timeout: a datagram
            // or the wake event ends the wait, and both return true.
            pollfd fds[2] = {{m_owner.m_readEnd, POLLIN, 0}, {wake.PollDescriptor(), POLLIN, 0}};
            return poll(fds, 2, -1) > 0;
        }
        bool Receive(std::span<std::uint8_t> buffer, std::size_t& size) override {
            // MSG_TRUNC gives the datagram's real length, so `size` can exceed the buffer and
            // shows that it was cut.
            const ssize_t n = recv(m_owner.m_readEnd, buffer.data(), buffer.size(), MSG_TRUNC);
            if (n < 0) {
                return false;
            }
            size = static_cast<std::size_t>(n);
            return true;
        }

      private:
        FeedDatagramOpener& m_owner;
    };

    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    long m_sent = 0;
    // The value of m_sent when the listener last found the queue empty; m_mutex guards both.
    long m_idleAfter = 0;
    int m_bindError = 0;
    std::vector<Bind> m_binds;
};

}  // namespace orvalen::test
