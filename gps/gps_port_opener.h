// The GPS port as the settings name it: a serial device, or a gpsd daemon
// (gpsd://HOST[:PORT][/DEVICE] in the "Ports" section), behind one opener so
// that the reader does not know which it reads.
#pragma once

#include <array>
#include <string>

#include "platform/profile_store.h"
#include "platform/serial_port.h"

namespace orvalen {

class GpsPortOpener : public SerialPortOpener {
  public:
    static constexpr int kMappedPorts = 9;  // COM1 to COM9

    // Reads the "Ports" entries once; call on the window thread. COMn that
    // names no daemon goes to `devices`.
    GpsPortOpener(ProfileStore& store, SerialPortOpener& devices, StreamConnector& streams);

    // The entry of COM`comNumber` when it names a daemon (well formed or
    // not); empty otherwise.
    const std::string& GpsdTarget(int comNumber) const;

    std::unique_ptr<SerialPort> Open(int comNumber, WakeEvent& wake, int& error) override;
    std::string DeviceOf(int comNumber) const override;
    // "gpsd HOST[:PORT] [DEVICE]" for a daemon (the port when not the
    // default), the entry as written when malformed.
    std::string Describe(int comNumber) const override;
    std::string ProblemText(int comNumber, int error) const override;

  private:
    SerialPortOpener& m_devices;
    StreamConnector& m_streams;
    std::array<std::string, kMappedPorts> m_gpsdTargets;
};

}  // namespace orvalen
