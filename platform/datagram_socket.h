// A bound UDP socket as the WSJT-X listener needs it: a wait that also ends
// when a wake event is signalled, and non-blocking receives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/wake_event.h"

namespace orvalen {

class DatagramSocket {
  public:
    virtual ~DatagramSocket() = default;  // closes the socket

    // Blocks until a datagram waits or `wake` is signalled (the signal is left
    // for the caller to consume). False when the wait itself failed.
    virtual bool WaitForDatagram(WakeEvent& wake) = 0;
    // Takes one waiting datagram, returning at once: true and its whole size
    // in `size` (more than the buffer holds when it was cut), false when none
    // waits or the receive failed.
    virtual bool Receive(std::span<std::uint8_t> buffer, std::size_t& size) = 0;
};

class DatagramSocketOpener {
  public:
    virtual ~DatagramSocketOpener() = default;
    // Binds UDP `port` on the IPv4 `address` (host byte order); a multicast
    // group is bound and joined, shared with other programs that do the same.
    // On failure nullptr and `error` holds the errno. Called on the listener
    // thread.
    virtual std::unique_ptr<DatagramSocket> Open(int port, std::uint32_t address, int& error) = 0;
};

}  // namespace orvalen
