/*
 * Opens IPv4 UDP sockets bound to one port, for a unicast address or a multicast group. Open
 * returns a socket whose WaitForDatagram sleeps until data or a wake arrives, and whose Receive
 * takes one datagram without blocking. Addresses are in host byte order until they are handed to
 * the system.
 */
#include "platform/linux/udp_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvalen {
namespace {

constexpr int kLastPort = 65535;

bool IsMulticast(std::uint32_t address) {
    return (address >> 28) == 0xE;  // 224.0.0.0/4
}

class UdpSocket : public DatagramSocket {
  public:
    explicit UdpSocket(int fd) : m_fd(fd) {}
    ~UdpSocket() override { close(m_fd); }
    // A copy would close the same descriptor twice.
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool WaitForDatagram(WakeEvent& wake) override {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {wake.PollDescriptor(), POLLIN, 0}};
        for (;;) {
            const int n = poll(fds, 2, -1);
            if (n > 0) {
                // True also follows a wake or a socket error, so it does not promise a datagram.
                // POLLNVAL would come back at once on every call, hence false.
                return (fds[0].revents & POLLNVAL) == 0;
            }
            if (n < 0 && errno != EINTR) {
                return false;
            }
        }
    }

    bool Receive(std::span<std::uint8_t> buffer, std::size_t& size) override {
        // MSG_TRUNC: the whole size even when the buffer was too small.
        const ssize_t n = recv(m_fd, buffer.data(), buffer.size(), MSG_TRUNC | MSG_DONTWAIT);
        // An empty queue ends here too, with size untouched; an empty datagram is a success of
        // size 0.
        if (n < 0) {
            return false;
        }
        // Can exceed the buffer: 2000 bytes received into 1500 give 2000, with only 1500 written.
        // The caller must compare before reading.
        size = static_cast<std::size_t>(n);
        return true;
    }

  private:
    int m_fd;
};

// Joins the group on every interface that takes the membership: WSJT-X sends
// on the interfaces its user chose, and a local copy arrives on the interface
// it was sent on. The errno of the last refusal when none took it.
int JoinEverywhere(int fd, std::uint32_t group) {
    struct if_nameindex* interfaces = if_nameindex();
    if (interfaces == nullptr) {
        return errno;
    }
    int joined = 0;
    // Stands when the list holds no interface at all.
    int error = ENODEV;
    // An entry with index 0 ends the list.
    for (const struct if_nameindex* i = interfaces; i->if_index != 0; ++i) {
        ip_mreqn request{};
        request.imr_multiaddr.s_addr = htonl(group);
        request.imr_ifindex = static_cast<int>(i->if_index);
        if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0) {
            ++joined;
        } else {
            error = errno;
        }
    }
    if_freenameindex(interfaces);
    return joined > 0 ? 0 : error;
}

}  // namespace

std::unique_ptr<DatagramSocket> UdpSocketOpener::Open(int port, std::uint32_t address, int& error) {
    if (port < 1 || port > kLastPort) {
        error = EINVAL;
        return nullptr;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // Owns the descriptor from here on, so each early return below closes it. The name hides the
    // socket function for the rest of the scope.
    auto socket = std::make_unique<UdpSocket>(fd);
    const bool multicast = IsMulticast(address);
    if (multicast) {
        const int on = 1;
        // Has to precede bind to take effect there; it lets several programs listen to the same
        // group and port.
        if (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) {
            error = errno;
            return nullptr;
        }
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    local.sin_addr.s_addr = htonl(address);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        error = errno;
        return nullptr;
    }
    if (multicast) {
        error = JoinEverywhere(fd, address);
        if (error != 0) {
            return nullptr;
        }
    }
    return socket;
}

}  // namespace orvalen
