// Serial ports through termios: COMn is the path of the "Ports" entry of the
// settings store, else /dev/ttyS<n-1>.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/profile_store.h"
#include "platform/serial_port.h"

namespace orvalen {

class TermiosPortOpener : public SerialPortOpener {
  public:
    static constexpr int kMappedPorts = 9;  // COM1 to COM9

    // Reads the mapping once; call on the window thread.
    explicit TermiosPortOpener(ProfileStore& store);

    // The device that COM`comNumber` stands for; empty when none can.
    std::string PathOf(int comNumber) const;

    // Opens exclusively (TIOCEXCL and an advisory lock; a port held by
    // another program gives EBUSY), raw, 4800 baud, 8N1, no flow control.
    std::unique_ptr<SerialPort> Open(int comNumber, WakeEvent& wake, int& error) override;
    std::string DeviceOf(int comNumber) const override { return PathOf(comNumber); }

  private:
    std::array<std::string, kMappedPorts> m_paths;
};

}  // namespace orvalen
