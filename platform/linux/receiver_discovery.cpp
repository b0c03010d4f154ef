/*
 * Picks satellite receivers out of the links in the by-id directory and words descriptions of
 * serial devices. Both searches share Receivers, which sorts the links, drops those that lead to a
 * taken node and keeps those whose name or USB strings in sysfs match; a flag decides whether
 * matching nodes are also opened to see if they are held. Descriptions use the same climb from tty
 * node to USB device. File system errors are not reported: they read as empty text or end the
 * listing early.
 */
#include "platform/linux/receiver_discovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvalen {

namespace {

namespace fs = std::filesystem;

// u-blox's USB vendor id: all its receivers since the 6 series.
constexpr std::string_view kUbloxVendor = "1546";
// Words, in lower case, of the names receivers give themselves.
constexpr std::array<std::string_view, 13> kReceiverWords = {
    "gps",      "gnss",    "u-blox",     "ublox",   "sirf",    "garmin",       "globalsat",
    "navilock", "quectel", "septentrio", "trimble", "novatel", "gnss-receiver"};
// How far above a tty's device its USB device may lie (interface, port).
constexpr int kUsbDeviceDepth = 4;

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Gives an empty string for a file that cannot be read, which matches neither the vendor id nor a
// receiver word.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A path that does not resolve comes back as given, so it can still be compared and its last part
// still serves as a name.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::canonical(path, error);
    return error ? path : resolved;
}

// The directory of the USB device behind a tty node; empty when none.
fs::path UsbDeviceOf(const SerialDeviceRoots& roots, const fs::path& node) {
    fs::path dir = Resolved(fs::path(roots.sysClassTty) / node.filename() / "device");
    // Tests the starting directory and at most three parents. The bound is what ends a fruitless
    // climb, as the parent of the root is the root itself.
    for (int level = 0; level < kUsbDeviceDepth && !dir.empty(); ++level) {
        std::error_code error;
        if (fs::exists(dir / "idVendor", error)) {
            return dir;
        }
        dir = dir.parent_path();
    }
    return {};
}

// The vendor id and the strings of the USB device behind a tty node.
bool DescribesReceiver(const SerialDeviceRoots& roots, const fs::path& node) {
    const fs::path dir = UsbDeviceOf(roots, node);
    // The empty test must come first: with an empty directory the names below would be relative
    // and read from the current directory.
    return !dir.empty() && (Lower(FirstLine(dir / "idVendor")) == kUbloxVendor ||
                            NamesSatelliteReceiver(FirstLine(dir / "manufacturer")) ||
                            NamesSatelliteReceiver(FirstLine(dir / "product")));
}

// Another program has it open exclusively, or holds its lock (gpsd, a
// running Orvalen).
bool IsHeld(const fs::path& node) {
    // O_NONBLOCK keeps the open from waiting for a carrier, and O_NOCTTY keeps the port from
    // becoming the controlling terminal.
    const int fd = open(node.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Other failures, such as a missing permission, do not count as held, so the receiver
        // stays in the list.
        return errno == EBUSY;
    }
    // The lock belongs to this open of the node, so one held elsewhere in this same program also
    // makes it fail. If it is granted, the close below gives it up again.
    const bool locked = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return locked;
}

}  // namespace

bool NamesSatelliteReceiver(std::string_view text) {
    const std::string lower = Lower(text);
    return std::any_of(kReceiverWords.begin(), kReceiverWords.end(), [&](std::string_view word) {
        // A word matches anywhere, inside longer words too: "MyGPS2" counts through "gps".
        return lower.find(word) != std::string::npos;
    });
}

namespace {

std::vector<std::string> Receivers(const SerialDeviceRoots& roots,
                                   const std::vector<std::string>& taken, bool leaveOutHeld) {
    std::vector<fs::path> links;
    std::error_code error;
    for (fs::directory_iterator it(roots.byId, error), end; !error && it != end;
         it.increment(error)) {
        links.push_back(it->path());
    }
    // Directory order is arbitrary, and TermiosPortOpener picks the n-th receiver by its position
    // in this list.
    std::sort(links.begin(), links.end());
    std::vector<fs::path> takenNodes;
    takenNodes.reserve(taken.size());
    for (const std::string& path : taken) {
        takenNodes.push_back(Resolved(path));
    }
    std::vector<std::string> receivers;
    for (const fs::path& link : links) {
        const fs::path node = Resolved(link);
        // Nodes are compared rather than links, so a taken "/dev/ttyACM0" also rules out the by-id
        // link that leads to it.
        if (std::find(takenNodes.begin(), takenNodes.end(), node) != takenNodes.end()) {
            continue;
        }
        // IsHeld stands last so that only devices already recognised as receivers are opened, and
        // none when the flag is false.
        if ((NamesSatelliteReceiver(link.filename().string()) || DescribesReceiver(roots, node)) &&
            !(leaveOutHeld && IsHeld(node))) {
            receivers.push_back(link.string());
        }
    }
    return receivers;
}

}  // namespace

std::vector<std::string> FindReceivers(const SerialDeviceRoots& roots,
                                       const std::vector<std::string>& taken) {
    return Receivers(roots, taken, true);
}

std::vector<std::string> FindReceiversUnopened(const SerialDeviceRoots& roots,
                                               const std::vector<std::string>& taken) {
    return Receivers(roots, taken, false);
}

std::string DescribeSerialDevice(const SerialDeviceRoots& roots, const std::string& path) {
    std::error_code error;
    const bool present = fs::exists(path, error);
    const fs::path node = Resolved(path);
    const std::string name = node.filename().string();
    if (!present) {
        return name + " absent";
    }
    const fs::path dir = UsbDeviceOf(roots, node);
    // The directory is tested before each read, so a device without USB data ends up with its node
    // name alone.
    std::string product = dir.empty() ? std::string() : FirstLine(dir / "product");
    if (product.empty() && !dir.empty()) {
        product = FirstLine(dir / "manufacturer");
    }
    return product.empty() ? name : product + " (" + name + ")";
}

}  // namespace orvalen
