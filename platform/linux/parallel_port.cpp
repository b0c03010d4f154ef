#include "platform/linux/parallel_port.h"

#include <fcntl.h>
#include <linux/major.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace orvalen {

namespace {

constexpr int kOpenFlags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return m_fd; }

  private:
    int m_fd;
};

int Ioctl(int fd, unsigned long request, void* argument = nullptr) {
    int r;
    do {
        r = ::ioctl(fd, request, argument);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? errno : 0;
}

// The data register of a ppdev port, claimed only while it is set so that
// the printer driver and other programs can share the port.
class PpdevPort : public ParallelPort {
  public:
    explicit PpdevPort(int fd) : m_fd(fd) {}

    int WriteData(std::uint8_t byte) override {
        if (const int e = Ioctl(m_fd.Get(), PPCLAIM)) {
            return e;
        }
        unsigned char data = byte;
        const int e = Ioctl(m_fd.Get(), PPWDATA, &data);
        Ioctl(m_fd.Get(), PPRELEASE);
        return e;
    }

  private:
    FileDescriptor m_fd;
};

// A FIFO whose reader has gone raises SIGPIPE, which would end the program:
// the signal is held back for this thread during the write and a pending one
// that the write caused is taken away, leaving EPIPE as the answer.
ssize_t WriteWithoutSigpipe(int fd, const void* data, std::size_t size) {
    sigset_t pipeOnly;
    sigset_t previous;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, &previous);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;

    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    const int error = errno;

    if (n < 0 && error == EPIPE && !wasPending) {
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return n;
}

class WritePort : public ParallelPort {
  public:
    explicit WritePort(int fd) : m_fd(fd) {}

    int WriteData(std::uint8_t byte) override {
        const ssize_t n = WriteWithoutSigpipe(m_fd.Get(), &byte, 1);
        if (n == 1) {
            return 0;
        }
        return n < 0 ? errno : EIO;
    }

  private:
    FileDescriptor m_fd;
};

bool IsPpdev(const struct stat& st) {
    return S_ISCHR(st.st_mode) && major(st.st_rdev) == PP_MAJOR;
}

}  // namespace

std::unique_ptr<ParallelPort> OpenParallelTarget(const std::string& path, int& error) {
    error = 0;
    if (path.empty()) {
        error = ENOENT;
        return nullptr;
    }
    const int fd = ::open(path.c_str(), kOpenFlags);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    if (IsPpdev(st)) {
        return std::make_unique<PpdevPort>(fd);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = EISDIR;
        return nullptr;
    }
    return std::make_unique<WritePort>(fd);
}

bool CanOpenParallelTarget(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) {
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
    }
    // A device node may be there without its hardware: only opening tells.
    // Opening a ppdev or printer device without I/O changes nothing on the
    // port (O_NONBLOCK skips the printer's status checks).
    const int fd = ::open(path.c_str(), kOpenFlags);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

LinuxParallelPortOpener::LinuxParallelPortOpener(std::array<std::string, 3> targets)
    : m_targets(std::move(targets)) {}

std::unique_ptr<ParallelPort> LinuxParallelPortOpener::Open(int lpt, int& error) {
    if (lpt < 1 || lpt > static_cast<int>(m_targets.size())) {
        error = ENODEV;
        return nullptr;
    }
    return OpenParallelTarget(m_targets[static_cast<std::size_t>(lpt - 1)], error);
}

bool LinuxParallelPortOpener::CanOpenForWriting(int lpt) const {
    return lpt >= 1 && lpt <= static_cast<int>(m_targets.size()) &&
           CanOpenParallelTarget(m_targets[static_cast<std::size_t>(lpt - 1)]);
}

}  // namespace orvalen
