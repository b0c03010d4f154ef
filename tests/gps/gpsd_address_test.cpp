#include "gps/gpsd_address.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "platform/linux/tcp_stream.h"
#include "platform/linux/wake_eventfd.h"
#include "tests/gps/gpsfake.h"

using namespace orvalen;

namespace {

TEST(GpsdAddress, ParsesHostPortAndDevice) {
    // A target without a port gets 2947, and the device keeps its leading slash. Brackets around
    // an IPv6 host are removed, and they are what separates its colons from the one before the
    // port. Ports 1 and 65535 are the accepted ends of the range, while 0, 99999, a sign or a
    // stray letter make the whole target malformed.
    const struct {
        const char* target;
        std::optional<GpsdAddress> expected;
    } cases[] = {
        {"gpsd://localhost", GpsdAddress{"localhost", 2947, ""}},
        {"gpsd://127.0.0.1:2947", GpsdAddress{"127.0.0.1", 2947, ""}},
        {"gpsd://localhost:2947/dev/ttyUSB0", GpsdAddress{"localhost", 2947, "/dev/ttyUSB0"}},
        {"gpsd://gps.local/dev/serial/by-id/usb-x-if00",
         GpsdAddress{"gps.local", 2947, "/dev/serial/by-id/usb-x-if00"}},
        {"gpsd://[::1]:3000", GpsdAddress{"::1", 3000, ""}},
        {"gpsd://[fe80::1]", GpsdAddress{"fe80::1", 2947, ""}},
        {"gpsd://h:1", GpsdAddress{"h", 1, ""}},
        {"gpsd://h:65535", GpsdAddress{"h", 65535, ""}},
        // Malformed.
        {"gpsd://", std::nullopt},
        {"gpsd://:2947", std::nullopt},
        {"gpsd:///dev/ttyUSB0", std::nullopt},
        {"gpsd://host:99999", std::nullopt},
        {"gpsd://host:0", std::nullopt},
        {"gpsd://host:", std::nullopt},
        {"gpsd://host:29x7", std::nullopt},
        {"gpsd://host:-1", std::nullopt},
        {"gpsd://host:+80", std::nullopt},
        {"gpsd://host/", std::nullopt},
        {"gpsd://host/dev/a\"b", std::nullopt},
        {"gpsd://host/dev/a\\b", std::nullopt},
        {"gpsd://host/dev/a\tb", std::nullopt},
        {"gpsd://[::1", std::nullopt},
        {"gpsd://[::1]x", std::nullopt},
        {"gpsd://ho st", std::nullopt},
        // Not a daemon at all.
        {"/dev/ttyUSB0", std::nullopt},
        {"GPSD://localhost", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseGpsdAddress(c.target), c.expected) << c.target;
        // Every malformed daemon target has a French text naming it.
        const std::string problem = GpsdAddressProblem(c.target);
        // The message must be empty in exactly two situations: the address parsed, or the target
        // is no daemon target and so is not this parser's to complain about.
        EXPECT_EQ(problem.empty(), c.expected.has_value() || !IsGpsdTarget(c.target)) << c.target;
        if (!problem.empty()) {
            EXPECT_NE(problem.find(std::string("« ") + c.target + " »"), std::string::npos)
                << problem;
        }
    }
}

TEST(GpsdAddress, ADevicePathGpsdCannotTakeSaysWhy) {
    EXPECT_EQ(GpsdAddressProblem("gpsd://host/dev/a\\b"),
              "adresse gpsd incorrecte, l'appareil de « gpsd://host/dev/a\\b » n'est pas un "
              "chemin utilisable : ni guillemet, ni barre oblique inverse, ni caractère de "
              "contrôle");
    EXPECT_EQ(GpsdAddressProblem("gpsd://host/"),
              "adresse gpsd incorrecte, l'appareil de « gpsd://host/ » est vide");
}

TEST(GpsdAddress, WatchRequestAsksForRawNmea) {
    // An empty device leaves the key out of the request altogether instead of sending an empty
    // string. The line feed ends the request.
    EXPECT_EQ(GpsdWatchRequest({"localhost", 2947, ""}),
              "?WATCH={\"enable\":true,\"nmea\":true}\n");
    EXPECT_EQ(GpsdWatchRequest({"localhost", 2947, "/dev/ttyUSB0"}),
              "?WATCH={\"enable\":true,\"nmea\":true,\"device\":\"/dev/ttyUSB0\"}\n");
}

TEST(TcpStreamConnector, RefusedAndUnknownHostsCarryTheirReason) {
    EventfdWakeEvent wake;
    TcpStreamConnector tcp;
    int error = 0;
    // Lives until the end of the test, so the port stays bound without a listener while the
    // connection is tried.
    const ReservedLoopbackPort nobody;
    EXPECT_EQ(tcp.Connect("127.0.0.1", nobody.Port(), "", wake, error), nullptr);
    EXPECT_EQ(error, ECONNREFUSED);
    // The top-level name .invalid is reserved and never resolves, so this fails at the name
    // lookup, before any connection.
    EXPECT_EQ(tcp.Connect("no-such-host.invalid", 2947, "", wake, error), nullptr);
    EXPECT_EQ(error, kPortHostUnknown);
}

TEST(TcpStreamConnector, WakeEndsAnAttemptAtOnce) {
    // A documentation address that no router carries: the attempt hangs, or
    // fails at once where the machine has no route at all.
    EventfdWakeEvent wake;
    // Signalled before the attempt starts, so the connector has to notice a wake that is already
    // pending, not just one that arrives while it waits.
    wake.Signal();
    TcpStreamConnector tcp;
    int error = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tcp.Connect("192.0.2.1", 2947, "", wake, error), nullptr);
    // An unanswered TCP connection normally takes many seconds to give up, so a return within 200
    // ms shows that the wake, or the lack of a route, ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_TRUE(error == kPortOpenWoken || error == ENETUNREACH || error == EHOSTUNREACH) << error;
    EXPECT_TRUE(wake.Poll());  // the signal is left for the reader
}

}  // namespace
