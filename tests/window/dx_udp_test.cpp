// The WSJT-X listener over real UDP sockets on the loopback interface, on
// ports chosen at run time.
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "dx/dx_listener.h"
#include "dx/wsjt_status.h"
#include "platform/linux/udp_socket.h"
#include "tests/dx/location_message.h"
#include "tests/dx/status_datagram.h"
#include "tests/dx/udp_helpers.h"
#include "tests/gps/nmea_text.h"
#include "tests/window/pump_until.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using test::FreeLoopbackPort;
using test::SendDatagram;
using test::StatusDatagram;

constexpr std::uint32_t kLoopback = INADDR_LOOPBACK;
constexpr std::uint32_t kGroup = 0xEFFF2A17;  // 239.255.42.23, local scope

// The next datagram the socket takes, or empty after `limit`.
std::vector<std::uint8_t> Next(DatagramSocket& socket, EventfdWakeEvent& wake,
                               std::chrono::milliseconds limit = 2s) {
    std::vector<std::uint8_t> buffer(kMaxDatagramSize + 1);
    std::size_t size = 0;
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
        if (socket.Receive(buffer, size) == DatagramSocket::Received::Datagram) {
            // A copy, not resize: g++ 12 misreads the shrinking resize as an overflow.
            return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size)};
        }
        if (wake.WaitFor(10ms)) {
            break;
        }
    }
    return {};
}

std::unique_ptr<DatagramSocket> Open(std::uint32_t address, int port, int& error,
                                     std::vector<std::string> interfaces = {}) {
    return UdpSocketOpener().Open({port, address, std::move(interfaces)}, error);
}

// An interface other than the loopback one that carries multicast and has an
// IPv4 address, as a LAN card does; empty when the machine has none.
std::string LanInterface() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        return {};
    }
    std::string name;
    for (const ifaddrs* i = list; i != nullptr && name.empty(); i = i->ifa_next) {
        if (i->ifa_addr != nullptr && i->ifa_addr->sa_family == AF_INET &&
            (i->ifa_flags & IFF_LOOPBACK) == 0 && (i->ifa_flags & IFF_MULTICAST) != 0 &&
            (i->ifa_flags & IFF_UP) != 0) {
            name = i->ifa_name;
        }
    }
    freeifaddrs(list);
    return name;
}

TEST(UdpSocket, APortAnotherProgramHoldsIsRefusedNotShared) {
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    int error = 0;
    const std::unique_ptr<DatagramSocket> first = Open(kLoopback, port, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(Open(kLoopback, port, error));
    EXPECT_EQ(error, EADDRINUSE);

    EventfdWakeEvent wake;
    ASSERT_TRUE(SendDatagram(kLoopback, port, StatusDatagram("JN03TJ")));
    EXPECT_EQ(Next(*first, wake), StatusDatagram("JN03TJ"));
}

TEST(UdpSocket, OnlyAnAddressOfThisMachineIsBound) {
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    int error = 0;
    for (const std::uint32_t address : {0x0A0B0C0Du,     // 10.11.12.13: no interface of ours
                                        0x00000000u,     // every interface
                                        0xFFFFFFFFu}) {  // every host
        EXPECT_FALSE(Open(address, port, error)) << std::hex << address;
        EXPECT_EQ(error, EADDRNOTAVAIL) << std::hex << address;
    }
    EXPECT_TRUE(Open(0x7F000002, port, error)) << strerror(error);  // the loopback network
}

// WSJT-X sends to the group out of the interfaces its user chose; a logger
// on the same machine joins the group on the LAN card. A datagram that came in
// on the LAN card is not ours unless [WSJT] Interface names that card.
TEST(UdpSocket, AGroupIsHeardOnlyOnTheInterfacesNamed) {
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const int loopback = static_cast<int>(if_nametoindex("lo"));
    int error = 0;
    const std::unique_ptr<DatagramSocket> ours = Open(kGroup, port, error);
    ASSERT_TRUE(ours) << strerror(error);
    EventfdWakeEvent wake;
    if (!SendDatagram(kGroup, port, StatusDatagram("IO91WM"), loopback)) {
        GTEST_SKIP() << "multicast cannot be sent on lo here: " << strerror(errno);
    }
    EXPECT_EQ(Next(*ours, wake), StatusDatagram("IO91WM"));
    // Bound to the group, it hears nothing sent to the same port on loopback.
    ASSERT_TRUE(SendDatagram(kLoopback, port, StatusDatagram("JN03TJ")));
    EXPECT_TRUE(Next(*ours, wake, 200ms).empty());

    const std::string lan = LanInterface();
    if (lan.empty()) {
        GTEST_SKIP() << "no LAN interface with multicast here";
    }
    const std::unique_ptr<DatagramSocket> logger = Open(kGroup, port, error, {lan});
    ASSERT_TRUE(logger) << strerror(error);
    const std::unique_ptr<DatagramSocket> lanToo = Open(kGroup, port, error, {lan});
    ASSERT_TRUE(lanToo) << strerror(error);
    // The machine's own copy of what it sends out of the card comes in on the card.
    ASSERT_TRUE(SendDatagram(kGroup, port, StatusDatagram("JN18EU"),
                             static_cast<int>(if_nametoindex(lan.c_str()))));
    EXPECT_EQ(Next(*logger, wake), StatusDatagram("JN18EU"));
    EXPECT_EQ(Next(*lanToo, wake), StatusDatagram("JN18EU"));
    EXPECT_TRUE(Next(*ours, wake, 200ms).empty());
}

class DxOverUdp : public StationWindow {
  protected:
    // Set before the first Run, so the window already opens with real sockets.
    DxOverUdp() { m_datagramSockets = &m_udp; }
    UdpSocketOpener m_udp;
};

TEST_F(DxOverUdp, TheCorrespondentFollowsStatusDatagramsSentToTheConfiguredPort) {
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    m_store.Set("WSJT", "Port", std::to_string(port));
    // With the motor on parallel port 1, a new azimuth can be seen in the bytes written there.
    m_store.Set("Moteur", "Port", "1");
    Run([&](FakeHost& h) {
        // Up to 50 tries of 100ms, about 5s. ASSERT_TRUE and FAIL return from the lambda alone, so
        // the test body goes on after a failed report.
        const auto report = [&](std::string_view grid) {
            // The listener may still be binding: send again until it posts.
            for (int tries = 0; tries < 50; ++tries) {
                ASSERT_TRUE(SendDatagram(kLoopback, port, StatusDatagram(grid)));
                if (h.WaitForMessage(100ms)) {
                    h.PumpMessages();
                    return;
                }
            }
            FAIL() << "nothing posted for " << grid;
        };
        report("IO91WM");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "IO91WM");
        EXPECT_EQ(h.GetCurSel(IDC_CORR_LON_HEMI), 1);  // west
        const std::uint8_t london = m_parallel.Port(1).written.back();
        // A four-character grid is completed with LL, the subsquare that touches the centre of the
        // square from the south-west.
        report("jn03");
        EXPECT_EQ(h.GetText(IDC_CORR_LOCATOR), "JN03LL");
        EXPECT_NE(m_parallel.Port(1).written.back(), london);
    });
    EXPECT_TRUE(m_system.Boxes().empty());
}

// WSJT-X played by a socket of its own: it sends Status messages from its
// port and reads what comes back to it there.
class WsjtPeer {
  public:
    WsjtPeer() {
        m_fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = test::Ipv4(INADDR_LOOPBACK, 0);
        EXPECT_EQ(bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~WsjtPeer() { close(m_fd); }
    void Status(int port, std::string_view deGrid) {
        test::StatusFields f;
        f.deGrid = deGrid;
        f.dxGrid = "";
        f.dxCall = "";
        const std::vector<std::uint8_t> bytes = test::StatusDatagram(f);
        const sockaddr_in to = test::Ipv4(INADDR_LOOPBACK, port);
        sendto(m_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to),
               sizeof to);
    }
    // The next datagram within `limit`; empty when none came.
    std::vector<std::uint8_t> Next(std::chrono::milliseconds limit) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(limit.count())) != 1) {
            return {};
        }
        std::vector<std::uint8_t> bytes(kMaxDatagramSize);
        const ssize_t n = recv(m_fd, bytes.data(), bytes.size(), 0);
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return bytes;
    }

  private:
    int m_fd = -1;
};

TEST_F(DxOverUdp, TheMobileGridGoesBackToWsjtXInALocationMessage) {
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    m_store.Set("WSJT", "Port", std::to_string(port));
    m_store.Set("WSJT", "Position", "1");
    WsjtPeer wsjt;
    const auto grid = [&](std::chrono::milliseconds limit) -> std::string {
        const std::vector<std::uint8_t> bytes = wsjt.Next(limit);
        if (bytes.empty()) {
            return "(none)";
        }
        const std::optional<test::LocationMessage> m = test::DecodeLocationMessage(bytes);
        EXPECT_TRUE(m);
        EXPECT_EQ(m ? m->id : "", "WSJT-X");
        return m ? m->grid : "(not a Location message)";
    };
    Run([&](FakeHost& h) {
        // 45° 23' 27" N, 6° 12' 59" E: JN35CJ.
        m_serial.Send(1,
                      Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A"));
        ASSERT_TRUE(PumpUntil(h, [&] { return h.IsEnabled(IDC_GPS_CHECK); }));
        EXPECT_EQ(h.GetText(IDC_LOCAL_LOCATOR), "JN35CJ");
        // First heard: our grid at once; the listener may still be binding.
        std::string sent = "(none)";
        for (int tries = 0; tries < 50 && sent == "(none)"; ++tries) {
            wsjt.Status(port, "JN18");
            sent = grid(100ms);
        }
        EXPECT_EQ(sent, "JN35CJ");
        // Taken: it reports ours as its own, and nothing more is sent.
        wsjt.Status(port, "JN35CJ");
        EXPECT_EQ(grid(300ms), "(none)");
        // Across the subsquare edge (5' east): the new grid goes at once.
        m_serial.Send(1,
                      Sentence("GPRMC,094513.00,A,4523.4567,N,00617.9876,E,3.2,90.0,150600,,,A"));
        ASSERT_TRUE(PumpUntil(h, [&] { return h.GetText(IDC_LOCAL_LOCATOR) == "JN35DJ"; }));
        EXPECT_EQ(grid(2s), "JN35DJ");
        // A fix in the same subsquare sends nothing.
        m_serial.Send(1,
                      Sentence("GPRMC,094514.00,A,4523.4600,N,00617.9900,E,3.2,90.0,150600,,,A"));
        EXPECT_EQ(grid(300ms), "(none)");
    });
}

TEST_F(DxOverUdp, LocationMessagesAreHeldToTheirPaceAndOffByDefault) {
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    m_store.Set("WSJT", "Port", std::to_string(port));
    m_locationPace = 1500ms;
    WsjtPeer wsjt;
    const auto fix = [&](FakeHost& h) {
        m_serial.Send(1,
                      Sentence("GPRMC,094512.00,A,4523.4567,N,00612.9876,E,3.2,187.6,150600,,,A"));
        ASSERT_TRUE(PumpUntil(h, [&] { return h.IsEnabled(IDC_GPS_CHECK); }));
    };
    // [WSJT] Position=0: nothing, whatever WSJT-X reports.
    Run([&](FakeHost& h) {
        fix(h);
        for (int i = 0; i < 5; ++i) {
            wsjt.Status(port, "JN18");
        }
        EXPECT_TRUE(wsjt.Next(500ms).empty());
    });
    m_store.Set("WSJT", "Position", "1");
    Run([&](FakeHost& h) {
        fix(h);
        std::vector<std::uint8_t> first;
        for (int tries = 0; tries < 50 && first.empty(); ++tries) {
            wsjt.Status(port, "JN18");
            first = wsjt.Next(100ms);
        }
        ASSERT_FALSE(first.empty());
        // It keeps reporting its own grid: the next message waits for the pace.
        const auto sentAt = std::chrono::steady_clock::now();
        wsjt.Status(port, "JN18");
        wsjt.Status(port, "JN18");
        const std::vector<std::uint8_t> second = wsjt.Next(3s);
        ASSERT_FALSE(second.empty());
        EXPECT_GE(std::chrono::steady_clock::now() - sentAt, 1000ms);
        EXPECT_TRUE(wsjt.Next(200ms).empty());  // one, not one per Status
    });
}

}  // namespace
}  // namespace orvalen
