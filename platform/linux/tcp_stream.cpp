/*
 * Resolves a host name, connects to one of its addresses and wraps the connected socket as a byte
 * stream. Each address gets a non-blocking connect, which AwaitConnection watches together with
 * the wake event, then SendAll delivers the greeting. All attempts share one deadline, and a
 * failed one leaves its reason in the error that the caller reads when it gets null.
 */
#include "platform/linux/tcp_stream.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/linux/fd_byte_source.h"

namespace orvalen {

namespace {

using Clock = std::chrono::steady_clock;

// freeaddrinfo releases the whole chain, so owning its head covers every return.
struct AddressListDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

// Waits until the non-blocking connect of `fd` completes; 0 when connected,
// else the reason.
int AwaitConnection(int fd, WakeEvent& wake, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Less than a millisecond truncates to 0 and counts as expired. A negative timeout must
        // not reach poll, which would wait forever.
        if (left.count() <= 0) {
            return ETIMEDOUT;
        }
        pollfd fds[] = {{fd, POLLOUT, 0}, {wake.PollDescriptor(), POLLIN, 0}};
        const int ready = poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // Tested before the socket, so a wake wins when both are ready. The event is not read here
        // and stays signalled.
        if (fds[1].revents != 0) {
            return kPortOpenWoken;
        }
        if (fds[0].revents != 0) {
            // Failure makes the socket ready as well as success; only SO_ERROR tells them apart.
            int reason = 0;
            socklen_t size = sizeof reason;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &reason, &size) != 0) {
                return errno;
            }
            return reason;
        }
    }
}

// The greeting is a short line: it fits any socket's send buffer at once.
bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // A peer that has closed gives EPIPE here instead of a SIGPIPE that would end the process.
        const ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

class TcpStream : public FdByteSource {
  public:
    using FdByteSource::FdByteSource;
    bool ReopenWhenSilent() const override { return true; }
};

}  // namespace

std::unique_ptr<SerialPort> TcpStreamConnector::Connect(const std::string& host, int port,
                                                        std::string_view greeting, WakeEvent& wake,
                                                        int& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int resolved = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (resolved != 0) {
        // Resolver codes are not errno values; only EAI_SYSTEM puts the cause in errno.
        error = resolved == EAI_SYSTEM ? errno : kPortHostUnknown;
        return nullptr;
    }
    const std::unique_ptr<addrinfo, AddressListDeleter> list(found);
    // If the first address takes 1500 ms of the 2000 to refuse, the rest have 500 ms between them.
    const Clock::time_point deadline = Clock::now() + kConnectLimit;
    error = ECONNREFUSED;
    for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next) {
        const int fd =
            socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        int reason = connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (reason == EINPROGRESS) {
            reason = AwaitConnection(fd, wake, deadline);
        }
        if (reason == 0 && !SendAll(fd, greeting)) {
            reason = errno;
        }
        if (reason == 0) {
            return std::make_unique<TcpStream>(fd);
        }
        // The reason was taken from errno beforehand, since close may overwrite it.
        close(fd);
        error = reason;
        if (reason == kPortOpenWoken || reason == ETIMEDOUT) {
            break;  // the wake, or the time for all addresses, is used up
        }
    }
    return nullptr;
}

}  // namespace orvalen
