// Finding the satellite receivers among the serial devices, so that a USB
// receiver works without an entry in "Ports". Only devices that say they are
// receivers are ever offered: opening any other serial port raises DTR and
// RTS, which keys many radios' transmitters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvalen {

struct SerialDeviceRoots {
    std::string byId = "/dev/serial/by-id";      // stable names, links to device nodes
    std::string sysClassTty = "/sys/class/tty";  // each node's device, up to its USB device
};

// Whether a vendor or product string, or a by-id name, names a satellite
// receiver: GPS, GNSS, or a maker of such receivers. Pure.
bool NamesSatelliteReceiver(std::string_view text);

// The stable paths of the receivers present, in the order of their names,
// leaving out those another program holds and those whose device node is one
// of `taken` (paths, compared once resolved).
std::vector<std::string> FindReceivers(const SerialDeviceRoots& roots,
                                       const std::vector<std::string>& taken);

// The same receivers, held or not, found without opening any device: sysfs
// and directory reads only, fit for the window thread.
std::vector<std::string> FindReceiversUnopened(const SerialDeviceRoots& roots,
                                               const std::vector<std::string>& taken);

// A few words for a serial device, for a list of ports: the product string of
// its USB device (else its maker's), then its node, as in "u-blox 7 (ttyACM0)";
// the node alone when it has no USB device, with "absent" when it does not
// exist. Opens no device.
std::string DescribeSerialDevice(const SerialDeviceRoots& roots, const std::string& path);

}  // namespace orvalen
