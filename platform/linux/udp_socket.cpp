/*
 * Receives and sends IPv4 UDP datagrams on one bound address and port. Open checks the binding,
 * binds a descriptor and, for a multicast group, joins it interface by interface. The indexes
 * joined go into the UdpSocket, which compares them with the arrival interface of each datagram;
 * an empty list marks a unicast socket. A caller waits with WaitForDatagram, takes the datagram
 * with Receive and can answer with SendTo to the address LastSender gives. Addresses pass between
 * these functions in host byte order and are converted at the system calls.
 */
#include "platform/linux/udp_socket.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace orvalen {
namespace {

constexpr int kLastPort = 65535;
constexpr std::uint32_t kLoopbackNet = 0x7F000000;  // 127.0.0.0/8: only this machine reaches it

bool IsMulticast(std::uint32_t address) {
    return (address >> 28) == 0xE;  // 224.0.0.0/4
}

bool IsLoopback(std::uint32_t address) {
    return (address >> 24) == (kLoopbackNet >> 24);
}

// The machine's interfaces, freed with the object.
class Interfaces {
  public:
    Interfaces() {
        // A failed call reads as a machine without interfaces: the loops below run zero times and
        // the destructor frees nothing. Open then refuses any unicast address outside the loopback
        // network.
        if (getifaddrs(&m_list) != 0) {
            m_list = nullptr;
        }
    }
    ~Interfaces() {
        if (m_list != nullptr) {
            freeifaddrs(m_list);
        }
    }
    Interfaces(const Interfaces&) = delete;
    Interfaces& operator=(const Interfaces&) = delete;

    // An address that one of the interfaces holds (not its broadcast address).
    bool HoldsAddress(std::uint32_t address) const {
        for (const ifaddrs* i = m_list; i != nullptr; i = i->ifa_next) {
            // An entry may have no address at all, and the cast to sockaddr_in holds only for the
            // AF_INET family, so both tests must come first.
            if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET &&
                ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr) ==
                    address) {
                return true;
            }
        }
        return false;
    }

    // The loopback interface: its name and whether it carries multicast.
    std::optional<std::pair<std::string, bool>> Loopback() const {
        for (const ifaddrs* i = m_list; i != nullptr; i = i->ifa_next) {
            if ((i->ifa_flags & IFF_LOOPBACK) != 0 && i->ifa_name != nullptr) {
                // The name is copied into a string because callers use it after the list is freed,
                // as Join does with a temporary Interfaces.
                return std::pair<std::string, bool>(i->ifa_name,
                                                    (i->ifa_flags & IFF_MULTICAST) != 0);
            }
        }
        return std::nullopt;
    }

  private:
    ifaddrs* m_list = nullptr;
};

// Owns the descriptor from construction on and closes it when destroyed, hence no copies. A
// successful Receive is what changes m_lastSender.
class UdpSocket : public DatagramSocket {
  public:
    // `interfaces`: the arrival interfaces a multicast datagram must have come
    // in on; empty for a unicast binding, which takes whatever reaches it.
    UdpSocket(int fd, std::vector<int> interfaces)
        : m_fd(fd), m_interfaces(std::move(interfaces)) {}
    ~UdpSocket() override { close(m_fd); }
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    bool WaitForDatagram(WakeEvent& wake, std::chrono::milliseconds limit) override {
        // Polling the wake event's descriptor too lets a signal end the wait before a datagram
        // comes. The event is not reset here.
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {wake.PollDescriptor(), POLLIN, 0}};
        // A negative limit waits without end. Others are capped to what poll's int can hold:
        // 5000000000 ms becomes INT_MAX.
        const int timeout = limit < std::chrono::milliseconds(0)
                                ? -1
                                : static_cast<int>(std::min<std::chrono::milliseconds::rep>(
                                      limit.count(), INT_MAX));
        for (;;) {
            const int n = poll(fds, 2, timeout);
            if (n > 0) {
                // True does not promise a datagram: the wake event, the time limit and a socket
                // error also end the wait this way. False here means that the descriptor itself is
                // invalid.
                return (fds[0].revents & POLLNVAL) == 0;
            }
            if (n == 0) {
                return true;
            }
            if (errno != EINTR) {
                return false;
            }
        }
    }

    Received Receive(std::span<std::uint8_t> buffer, std::size_t& size) override {
        iovec data{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        sockaddr_in from{};
        msghdr message{};
        message.msg_name = &from;
        message.msg_namelen = sizeof from;
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        // Open turns on IP_PKTINFO for multicast sockets only, so a unicast one has no control
        // data to collect.
        if (!m_interfaces.empty()) {
            message.msg_control = control;
            message.msg_controllen = sizeof control;
        }
        // MSG_TRUNC: the whole size even when the buffer was too small.
        const ssize_t n = recvmsg(m_fd, &message, MSG_TRUNC | MSG_DONTWAIT);
        // An empty queue and any other receive error look alike to the caller; `size` and the last
        // sender keep their values.
        if (n < 0) {
            return Received::Nothing;
        }
        // The datagram has already left the queue, so a refusal discards it and the next call goes
        // on to the one after.
        if (!m_interfaces.empty() && !CameInOnOurs(message)) {
            return Received::Refused;
        }
        // This can exceed the buffer: a 700-byte datagram read into 512 bytes gives 700, with only
        // 512 bytes stored. Callers must compare before reading.
        size = static_cast<std::size_t>(n);
        // Cleared first, so that a datagram without a full IPv4 sender address does not seem to
        // come from the previous sender.
        m_lastSender.reset();
        if (message.msg_namelen >= sizeof from && from.sin_family == AF_INET) {
            m_lastSender = Sender{ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)};
        }
        return Received::Datagram;
    }

    std::optional<Sender> LastSender() const override { return m_lastSender; }

    bool SendTo(const Sender& to, std::span<const std::uint8_t> datagram) override {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(to.address);
        address.sin_port = htons(static_cast<std::uint16_t>(to.port));
        const ssize_t n = sendto(m_fd, datagram.data(), datagram.size(), MSG_DONTWAIT,
                                 reinterpret_cast<const sockaddr*>(&address), sizeof address);
        // A failed send gives -1, which equals no datagram size; a full send buffer counts as
        // failure because the call does not wait.
        return n == static_cast<ssize_t>(datagram.size());
    }

  private:
    bool CameInOnOurs(msghdr& message) const {
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                in_pktinfo info{};
                // Copied out because the control data need not be aligned for in_pktinfo.
                std::memcpy(&info, CMSG_DATA(c), sizeof info);
                return std::find(m_interfaces.begin(), m_interfaces.end(), info.ipi_ifindex) !=
                       m_interfaces.end();
            }
        }
        return false;  // no arrival interface: not known to be ours
    }

    int m_fd;
    std::optional<Sender> m_lastSender;
    std::vector<int> m_interfaces;
};

// Joins the group on the loopback interface and on each named one that
// exists. The indexes joined; `error` holds the errno of the last refusal.
std::vector<int> Join(int fd, std::uint32_t group, const std::vector<std::string>& names,
                      int& error) {
    std::vector<std::string> all = names;
    if (const auto loopback = Interfaces().Loopback()) {
        all.insert(all.begin(), loopback->first);
    }
    std::vector<int> joined;
    // Stays when no name leads to an interface, so that Open has a reason to report.
    error = ENODEV;
    for (const std::string& name : all) {
        const int index = static_cast<int>(if_nametoindex(name.c_str()));
        // Index 0 means no such interface. A repeated one, such as the loopback also named by the
        // caller, is skipped because a second join would be refused and overwrite `error`.
        if (index == 0 || std::find(joined.begin(), joined.end(), index) != joined.end()) {
            continue;
        }
        ip_mreqn request{};
        request.imr_multiaddr.s_addr = htonl(group);
        request.imr_ifindex = index;
        if (setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request) == 0) {
            joined.push_back(index);
        } else {
            error = errno;
        }
    }
    return joined;
}

}  // namespace

// Success shows in the returned pointer, not in `error`, which Join writes even when some
// interface was joined.
std::unique_ptr<DatagramSocket> UdpSocketOpener::Open(const DatagramBinding& binding, int& error) {
    if (binding.port < 1 || binding.port > kLastPort) {
        error = EINVAL;
        return nullptr;
    }
    const bool multicast = IsMulticast(binding.address);
    // Also where the system would bind any address (ip_nonlocal_bind): a
    // broadcast or foreign address would let other hosts' datagrams in.
    if (!multicast && !IsLoopback(binding.address) && !Interfaces().HoldsAddress(binding.address)) {
        error = EADDRNOTAVAIL;
        return nullptr;
    }
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    // errno is saved before close, which may change it.
    const auto fail = [&] {
        error = errno;
        close(fd);
        return nullptr;
    };
    // Address reuse has to be set before bind to count there, and the two multicast options are
    // then in force before any datagram can be queued.
    const int on = 1;
    const int off = 0;
    // Without IP_MULTICAST_ALL off, Linux hands a socket bound to a group the
    // group's datagrams from every interface any program joined it on.
    if (multicast && (setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
                      setsockopt(fd, IPPROTO_IP, IP_MULTICAST_ALL, &off, sizeof off) != 0 ||
                      setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) != 0)) {
        return fail();
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(binding.port));
    local.sin_addr.s_addr = htonl(binding.address);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        return fail();
    }
    std::vector<int> interfaces;
    if (multicast) {
        interfaces = Join(fd, binding.address, binding.interfaces, error);
        // Join has already set `error`; calling fail here would replace it with whatever errno
        // holds now.
        if (interfaces.empty()) {
            close(fd);
            return nullptr;
        }
    }
    return std::make_unique<UdpSocket>(fd, std::move(interfaces));
}

InterfaceReport UdpSocketOpener::CheckInterfaces(const std::vector<std::string>& names) {
    InterfaceReport report;
    for (const std::string& name : names) {
        // IF_NAMESIZE counts the terminating zero, so a name of that length fits no interface.
        if (name.size() >= IF_NAMESIZE || if_nametoindex(name.c_str()) == 0) {
            report.unknown.push_back(name);
        }
    }
    const Interfaces interfaces;
    const auto loopback = interfaces.Loopback();
    if (loopback) {
        report.loopbackName = loopback->first;
        report.loopbackWithoutMulticast = !loopback->second;
    }
    return report;
}

}  // namespace orvalen
