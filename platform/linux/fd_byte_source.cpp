#include "platform/linux/fd_byte_source.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace orvalen {

FdByteSource::~FdByteSource() {
    close(m_fd);
}

bool FdByteSource::WaitForInput(WakeEvent& wake, std::chrono::milliseconds limit) {
    pollfd fds[] = {{m_fd, POLLIN, 0}, {wake.PollDescriptor(), POLLIN, 0}};
    // A wait cut short by a signal counts as a short wait.
    const int ready = poll(fds, 2, limit.count() < 0 ? -1 : static_cast<int>(limit.count()));
    if (ready < 0) {
        return errno == EINTR;
    }
    if (ready == 0) {
        return true;  // the limit has passed
    }
    if (fds[1].revents != 0) {
        return true;
    }
    // A file, a pipe without writer or a closed connection keeps polling
    // readable once it has reached its end; that is a failure too.
    return (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) == 0 && !m_atEnd;
}

std::ptrdiff_t FdByteSource::Read(char* buffer, std::size_t capacity) {
    for (;;) {
        const ssize_t count = read(m_fd, buffer, capacity);
        if (count >= 0) {
            // With O_NONBLOCK an empty queue is EAGAIN; 0 is the end.
            m_atEnd = count == 0 && capacity > 0;
            return count;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return 0;
        }
        if (errno != EINTR) {
            return -1;
        }
    }
}

}  // namespace orvalen
