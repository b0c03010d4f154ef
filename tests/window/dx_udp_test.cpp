// The WSJT-X listener over real UDP sockets on the loopback interface, on
// ports chosen at run time.
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include "dx/dx_listener.h"
#include "dx/wsjt_status.h"
#include "platform/linux/udp_socket.h"
#include "tests/dx/status_datagram.h"
#include "tests/dx/udp_helpers.h"
#include "tests/window/station_window.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using test::FreeLoopbackPort;
using test::SendDatagram;
using test::StatusDatagram;

constexpr std::uint32_t kLoopback = INADDR_LOOPBACK;
constexpr std::uint32_t kGroup = 0xEFFF2A17;  // 239.255.42.23, local scope

// The next datagram on the socket, or empty after `limit`.
std::vector<std::uint8_t> Next(DatagramSocket& socket, EventfdWakeEvent& wake,
                               std::chrono::milliseconds limit = 2s) {
    std::vector<std::uint8_t> buffer(kMaxDatagramSize + 1);
    std::size_t size = 0;
    // Receive is tried before each wait, so a datagram already queued costs no delay; the default
    // 2s allows 200 tries. Nothing in these tests signals `wake`, which serves here as a 10ms
    // sleep.
    for (auto waited = 0ms; waited < limit; waited += 10ms) {
        if (socket.Receive(buffer, size)) {
            // A copy, not resize: g++ 12 misreads the shrinking resize as an overflow.
            return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size)};
        }
        if (wake.WaitFor(10ms)) {
            break;
        }
    }
    // A datagram of no bytes would give the same empty vector as a timeout.
    return {};
}

TEST(UdpSocket, APortAnotherProgramHoldsIsRefusedNotShared) {
    UdpSocketOpener opener;
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    int error = 0;
    const std::unique_ptr<DatagramSocket> first = opener.Open(port, kLoopback, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(opener.Open(port, kLoopback, error));
    EXPECT_EQ(error, EADDRINUSE);
    // The port is held on loopback, yet it is the address that fails here: a bind needs one that
    // belongs to the host.
    EXPECT_FALSE(opener.Open(port, 0x0A0B0C0D, error));  // 10.11.12.13: not ours
    EXPECT_EQ(error, EADDRNOTAVAIL);

    // The refused binds must leave the first socket able to receive.
    EventfdWakeEvent wake;
    ASSERT_TRUE(SendDatagram(kLoopback, port, StatusDatagram("JN03TJ")));
    EXPECT_EQ(Next(*first, wake), StatusDatagram("JN03TJ"));
}

TEST(UdpSocket, AMulticastGroupIsSharedByEveryProgramThatJoinsIt) {
    UdpSocketOpener opener;
    const int port = FreeLoopbackPort();
    ASSERT_NE(port, 0);
    int error = 0;
    const std::unique_ptr<DatagramSocket> logger = opener.Open(port, kGroup, error);
    // A first join that fails can be the host's doing, so it skips the test. Once it has worked, a
    // refusal of the second means the port is not shared, and that one is asserted.
    if (!logger) {
        GTEST_SKIP() << "no interface takes multicast here: " << strerror(error);
    }
    const std::unique_ptr<DatagramSocket> ours = opener.Open(port, kGroup, error);
    ASSERT_TRUE(ours) << strerror(error);
    if (!SendDatagram(kGroup, port, StatusDatagram("IO91WM"))) {
        GTEST_SKIP() << "multicast cannot be sent here: " << strerror(errno);
    }
    EventfdWakeEvent wake;
    // Each socket gets its own copy: reading the logger's takes nothing from ours.
    EXPECT_EQ(Next(*logger, wake), StatusDatagram("IO91WM"));
    EXPECT_EQ(Next(*ours, wake), StatusDatagram("IO91WM"));
    // Bound to the group, it hears nothing sent to the same port on loopback.
    ASSERT_TRUE(SendDatagram(kLoopback, port, StatusDatagram("JN03TJ")));
    // Silence uses up the whole limit, so a short one keeps the test quick.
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

}  // namespace
}  // namespace orvalen
