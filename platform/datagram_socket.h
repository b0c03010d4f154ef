// A bound UDP socket as the WSJT-X listener needs it: a wait that also ends
// when a wake event is signalled, and non-blocking receives.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/wake_event.h"

namespace orvalen {

class DatagramSocket {
  public:
    // No time limit for WaitForDatagram.
    static constexpr std::chrono::milliseconds kNoTimeLimit{-1};

    virtual ~DatagramSocket() = default;  // closes the socket

    // Blocks until a datagram waits, `wake` is signalled (the signal is left
    // for the caller to consume) or `limit` has passed. False when the wait
    // itself failed.
    virtual bool WaitForDatagram(WakeEvent& wake, std::chrono::milliseconds limit) = 0;

    enum class Received {
        Nothing,   // none waits, or the receive failed
        Datagram,  // its whole size is in `size` (more than the buffer holds when it was cut)
        Refused,   // one was taken off the socket and dropped: it came in on another interface
    };
    // Takes one waiting datagram, returning at once.
    virtual Received Receive(std::span<std::uint8_t> buffer, std::size_t& size) = 0;

    // Where the datagram Receive took last came from: an IPv4 address (host
    // byte order) and port; nullopt when the socket cannot tell.
    struct Sender {
        std::uint32_t address = 0;
        int port = 0;
        bool operator==(const Sender&) const = default;
    };
    virtual std::optional<Sender> LastSender() const { return std::nullopt; }
    // Sends one datagram to `to` without waiting; false when it did not go.
    virtual bool SendTo(const Sender& /*to*/, std::span<const std::uint8_t> /*datagram*/) {
        return false;
    }
};

// Where to listen.
struct DatagramBinding {
    int port = 0;
    std::uint32_t address = 0;  // IPv4, host byte order
    // For a multicast group: the interfaces besides the loopback one on which
    // it is joined, by name. Only datagrams that arrive on the loopback
    // interface or on one of these are taken.
    std::vector<std::string> interfaces;
};

// What the window tells the user about the interfaces of a multicast binding
// before listening.
struct InterfaceReport {
    std::vector<std::string> unknown;       // names that no interface of this machine has
    bool loopbackWithoutMulticast = false;  // the loopback interface lacks the multicast flag
    std::string loopbackName;               // "lo" on Linux; empty when none was found
};

class DatagramSocketOpener {
  public:
    virtual ~DatagramSocketOpener() = default;
    // Binds UDP `binding.port` on `binding.address`: a unicast address only
    // when it is one of this machine's own (EADDRNOTAVAIL otherwise), a
    // multicast group shared with other programs that do the same. On failure
    // nullptr and `error` holds the errno. Called on the listener thread.
    virtual std::unique_ptr<DatagramSocket> Open(const DatagramBinding& binding, int& error) = 0;
    // Looks up the named interfaces and the loopback interface's flags; never
    // blocks, so the window thread may ask.
    virtual InterfaceReport CheckInterfaces(const std::vector<std::string>& names) = 0;
};

}  // namespace orvalen
