// A byte source on a non-blocking descriptor (a terminal, a socket, a pipe
// or a file), read as the GPS reader reads a serial port.
#pragma once

#include "platform/serial_port.h"

namespace orvalen {

class FdByteSource : public SerialPort {
  public:
    // Takes ownership of `fd`, which must be non-blocking.
    explicit FdByteSource(int fd) : m_fd(fd) {}
    ~FdByteSource() override;  // closes, which also drops any lock on it
    FdByteSource(const FdByteSource&) = delete;
    FdByteSource& operator=(const FdByteSource&) = delete;

    using SerialPort::WaitForInput;
    bool WaitForInput(WakeEvent& wake, std::chrono::milliseconds limit) override;
    std::ptrdiff_t Read(char* buffer, std::size_t capacity) override;

  protected:
    int Fd() const { return m_fd; }

  private:
    int m_fd;
    bool m_atEnd = false;
};

}  // namespace orvalen
