#include "platform/linux/serial_termios_port.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/linux/fd_byte_source.h"

namespace orvalen {

namespace {

// Every byte passes unchanged: no parity, no flow control, no translation of
// line ends, DTR and RTS held off. Results are not tested: a device that is no
// terminal still reads.
void SetUpReceiverLine(int fd) {
    termios line{};
    if (tcgetattr(fd, &line) == 0) {
        cfmakeraw(&line);
        line.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
        line.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        line.c_cflag |= CS8 | CREAD | CLOCAL;
        line.c_cc[VMIN] = 1;
        line.c_cc[VTIME] = 0;
        cfsetispeed(&line, B4800);
        cfsetospeed(&line, B4800);
        tcsetattr(fd, TCSANOW, &line);
    }
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
}

speed_t SpeedCode(int baud) {
    switch (baud) {
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

// Canonical input with no character of its own: the kernel wakes a reader
// once a line feed is in, not for every byte, which on a busy machine spares
// a reader below normal priority dozens of waits for a CPU per sentence. No
// byte is edited, translated, echoed or turned into a signal: only the line
// feed ends a line. A line longer than the kernel's line buffer (4095 bytes)
// loses its middle there and stays one line; bytes that never bring a line
// feed wake nobody.
bool SetUpWholeLines(int fd) {
    termios line{};
    if (tcgetattr(fd, &line) != 0) {
        return false;
    }
    line.c_iflag &= ~(IGNBRK | BRKINT | ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | IXANY |
                      IUCLC | IMAXBEL | IUTF8 | INPCK | IGNPAR | PARMRK);
    line.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE | ISIG | IEXTEN |
                      XCASE | EXTPROC | TOSTOP);
    line.c_lflag |= ICANON;
    for (const int special : {VEOF, VEOL, VEOL2, VERASE, VWERASE, VKILL, VREPRINT, VINTR, VQUIT,
                              VSUSP, VSTART, VSTOP, VLNEXT, VDISCARD, VSWTC}) {
        line.c_cc[special] = _POSIX_VDISABLE;
    }
    return tcsetattr(fd, TCSANOW, &line) == 0;
}

class TermiosPort : public FdByteSource {
  public:
    using FdByteSource::FdByteSource;
    bool WakeOncePerLine() override { return SetUpWholeLines(Fd()); }
    bool SetSpeed(int baud) override {
        const speed_t code = SpeedCode(baud);
        termios line{};
        return code != B0 && tcgetattr(Fd(), &line) == 0 && cfsetispeed(&line, code) == 0 &&
               cfsetospeed(&line, code) == 0 && tcsetattr(Fd(), TCSANOW, &line) == 0;
    }
};

}  // namespace

TermiosPortOpener::TermiosPortOpener(ProfileStore& store, SerialDeviceRoots roots)
    : m_roots(std::move(roots)) {
    for (int n = 1; n <= kMappedPorts; ++n) {
        std::string& path = m_paths[static_cast<std::size_t>(n - 1)];
        path = store.GetProfileString(kPortsSection, "COM" + std::to_string(n), "");
        if (path.starts_with('/')) {
            m_mappedDevices.push_back(path);
        }
    }
}

std::string TermiosPortOpener::PathOf(int comNumber) const {
    return PathOf(comNumber, true);
}

std::string TermiosPortOpener::Describe(int comNumber) const {
    const std::string path = PathOf(comNumber, false);
    return path.empty() ? std::string() : DescribeSerialDevice(m_roots, path);
}

std::string TermiosPortOpener::PathOf(int comNumber, bool testHeld) const {
    if (comNumber < 1) {
        return {};
    }
    if (comNumber <= kMappedPorts && !m_paths[static_cast<std::size_t>(comNumber - 1)].empty()) {
        return m_paths[static_cast<std::size_t>(comNumber - 1)];
    }
    // Whether a receiver is held is learnt by opening it: only the reader may.
    const std::vector<std::string> receivers =
        testHeld ? FindReceivers(m_roots, m_mappedDevices)
                 : FindReceiversUnopened(m_roots, m_mappedDevices);
    if (static_cast<std::size_t>(comNumber) <= receivers.size()) {
        return receivers[static_cast<std::size_t>(comNumber - 1)];
    }
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::unique_ptr<SerialPort> TermiosPortOpener::Open(int comNumber, WakeEvent&, int& error) {
    const std::string path = PathOf(comNumber);
    if (path.empty()) {
        error = ENOENT;
        return nullptr;
    }
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? EBUSY : errno;
        close(fd);
        return nullptr;
    }
    ioctl(fd, TIOCEXCL);
    SetUpReceiverLine(fd);
    return std::make_unique<TermiosPort>(fd);
}

}  // namespace orvalen
