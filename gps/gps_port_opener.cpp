/*
 * Routes each COM number either to a gpsd daemon over a stream or to the serial device opener. The
 * constructor copies the entries that begin with the gpsd scheme into a table, and GpsdTarget
 * looks numbers up there; an empty answer sends Open, DeviceOf, Describe and ProblemText to the
 * device opener. Entries are kept as written and parsed again when used, so a malformed one still
 * counts as a daemon and gets its own error instead of falling back to a serial port.
 */
#include "gps/gps_port_opener.h"

#include "gps/gpsd_address.h"
#include "platform/translation.h"

namespace orvalen {

namespace {

// GpsdTarget returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNone;

}  // namespace

GpsPortOpener::GpsPortOpener(ProfileStore& store, SerialPortOpener& devices,
                             StreamConnector& streams)
    : m_devices(devices), m_streams(streams) {
    for (int n = 1; n <= kMappedPorts; ++n) {
        std::string target = store.GetProfileString(kPortsSection, "COM" + std::to_string(n), "");
        // An entry of another kind leaves its slot empty, which later means a serial device.
        if (IsGpsdTarget(target)) {
            m_gpsdTargets[static_cast<std::size_t>(n - 1)] = std::move(target);
        }
    }
}

const std::string& GpsPortOpener::GpsdTarget(int comNumber) const {
    if (comNumber < 1 || comNumber > kMappedPorts) {
        return kNone;
    }
    return m_gpsdTargets[static_cast<std::size_t>(comNumber - 1)];
}

std::unique_ptr<SerialPort> GpsPortOpener::Open(int comNumber, WakeEvent& wake, int& error) {
    const std::string& target = GpsdTarget(comNumber);
    if (target.empty()) {
        return m_devices.Open(comNumber, wake, error);
    }
    const std::optional<GpsdAddress> address = ParseGpsdAddress(target);
    if (!address) {
        // Nothing is connected here; ProblemText turns this code into the parser's explanation.
        error = kPortTargetMalformed;
        return nullptr;
    }
    return m_streams.Connect(address->host, address->port, GpsdWatchRequest(*address), wake, error);
}

std::string GpsPortOpener::DeviceOf(int comNumber) const {
    const std::string& target = GpsdTarget(comNumber);
    return target.empty() ? m_devices.DeviceOf(comNumber) : target;
}

std::string GpsPortOpener::Describe(int comNumber) const {
    const std::string& target = GpsdTarget(comNumber);
    if (target.empty()) {
        return m_devices.Describe(comNumber);
    }
    const std::optional<GpsdAddress> address = ParseGpsdAddress(target);
    if (!address) {
        return target;
    }
    std::string text = "gpsd " + address->host;
    if (address->port != kDefaultGpsdPort) {
        text += ":" + std::to_string(address->port);
    }
    if (!address->device.empty()) {
        text += " " + address->device;
    }
    return text;
}

std::string GpsPortOpener::ProblemText(int comNumber, int error) const {
    const std::string& target = GpsdTarget(comNumber);
    if (target.empty()) {
        return m_devices.ProblemText(comNumber, error);
    }
    if (error == kPortTargetMalformed) {
        return GpsdAddressProblem(target);
    }
    if (error == kPortHostUnknown) {
        const std::optional<GpsdAddress> address = ParseGpsdAddress(target);
        return FillText(ORV_TR("GpsPort", "la machine du démon gpsd %1 est inconnue"),
                        {Quoted(address ? address->host : target)});
    }
    // Other errors on a daemon port have no text here, and the caller gets an empty string.
    return {};
}

}  // namespace orvalen
