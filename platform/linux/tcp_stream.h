// Network byte streams over TCP, read like a serial port.
#pragma once

#include <chrono>

#include "platform/serial_port.h"

namespace orvalen {

class TcpStreamConnector : public StreamConnector {
  public:
    // A connection attempt that hangs is abandoned after this long.
    static constexpr std::chrono::milliseconds kConnectLimit{2000};

    // Tries each address the name resolves to, without blocking beyond the
    // limit in all; the greeting is sent once connected.
    std::unique_ptr<SerialPort> Connect(const std::string& host, int port,
                                        std::string_view greeting, WakeEvent& wake,
                                        int& error) override;
};

}  // namespace orvalen
