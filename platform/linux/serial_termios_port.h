// Serial ports through termios: COMn is the path of the "Ports" entry of the
// settings store, else the n-th satellite receiver found among the USB serial
// devices, else /dev/ttyS<n-1>.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/receiver_discovery.h"
#include "platform/profile_store.h"
#include "platform/serial_port.h"

namespace orvalen {

class TermiosPortOpener : public SerialPortOpener {
  public:
    static constexpr int kMappedPorts = 9;  // COM1 to COM9

    // Reads the mapping once; call on the window thread.
    explicit TermiosPortOpener(ProfileStore& store, SerialDeviceRoots roots = {});

    // The device that COM`comNumber` stands for, found anew at each call (a
    // receiver plugged in later is found at the next open); empty when none
    // can. Any thread.
    std::string PathOf(int comNumber) const;

    // Opens exclusively (TIOCEXCL and an advisory lock; a port held by
    // another program gives EBUSY), raw, 4800 baud, 8N1, no flow control.
    std::unique_ptr<SerialPort> Open(int comNumber, WakeEvent& wake, int& error) override;
    std::string DeviceOf(int comNumber) const override { return PathOf(comNumber); }
    // The device PathOf would give, had no other program held a receiver.
    std::string Describe(int comNumber) const override;

  private:
    std::string PathOf(int comNumber, bool testHeld) const;

    std::array<std::string, kMappedPorts> m_paths;
    std::vector<std::string> m_mappedDevices;  // the entries that name devices
    SerialDeviceRoots m_roots;
};

}  // namespace orvalen
