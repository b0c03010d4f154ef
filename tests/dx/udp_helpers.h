// Plain UDP for the tests that play WSJT-X: a free loopback port and a sender.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace orvalen::test {

inline sockaddr_in Ipv4(std::uint32_t address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(address);
    return a;
}

// A loopback port that is free at the moment of asking; 0 when none is given.
inline int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = Ipv4(INADDR_LOOPBACK, 0);
    socklen_t size = sizeof a;
    const bool ok = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return ok ? ntohs(a.sin_port) : 0;
}

// Sends one datagram from a socket of its own, a multicast one out of the
// interface `outIndex` when it is not 0; false when it was not sent whole.
inline bool SendDatagram(std::uint32_t address, int port, const std::vector<std::uint8_t>& bytes,
                         int outIndex = 0) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    ip_mreqn out{};
    out.imr_ifindex = outIndex;
    if (outIndex != 0 && setsockopt(fd, IPPROTO_IP, IP_MULTICAST_IF, &out, sizeof out) != 0) {
        close(fd);
        return false;
    }
    const sockaddr_in to = Ipv4(address, port);
    const bool sent =
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to) == static_cast<ssize_t>(bytes.size());
    close(fd);
    return sent;
}

}  // namespace orvalen::test
