// The Linux side of the reader: the termios port and its opener, the eventfd
// wake event, the system's error texts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "gps/gps_port_opener.h"
#include "platform/linux/receiver_discovery.h"
#include "platform/linux/serial_termios_port.h"
#include "platform/linux/tcp_stream.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/system_error_text.h"
#include "tests/gps/pty_helpers.h"

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

// The wake event a serial open never waits on.
WakeEvent& Woken() {
    static EventfdWakeEvent wake;
    return wake;
}

// `device` opened as COM1 through the opener, as the reader opens its port.
std::unique_ptr<SerialPort> OpenAsCom1(const std::string& device) {
    PortMapStore store;
    store.Map(1, device);
    TermiosPortOpener opener(store);
    int error = 0;
    return opener.Open(1, Woken(), error);
}

// Where no receiver is to be found.
SerialDeviceRoots NoDevices() {
    return {"/nonexistent/by-id", "/nonexistent/tty"};
}

TEST(TermiosPortOpener, MapsComPortsThroughThePortsSection) {
    PortMapStore store;
    store.Map(2, "/dev/serial/by-id/usb-gps");
    store.Map(9, "/dev/ttyACM0");
    store.Map(3, "");  // an empty entry is no mapping
    const TermiosPortOpener opener(store, NoDevices());
    EXPECT_EQ(opener.PathOf(1), "/dev/ttyS0");
    EXPECT_EQ(opener.PathOf(2), "/dev/serial/by-id/usb-gps");
    EXPECT_EQ(opener.PathOf(3), "/dev/ttyS2");
    EXPECT_EQ(opener.PathOf(9), "/dev/ttyACM0");
    EXPECT_EQ(opener.PathOf(12), "/dev/ttyS11");
    EXPECT_EQ(opener.PathOf(0), "");
    EXPECT_EQ(opener.PathOf(-2147483647 - 1), "");
}

// A /dev/serial/by-id and a /sys/class/tty of our own: device nodes are plain
// files, USB devices folders with the attributes the kernel gives them.
class ReceiverDiscovery : public testing::Test {
  protected:
    void SetUp() override {
        m_root = std::filesystem::temp_directory_path() /
                 ("orvalen-byid-" + std::to_string(getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        for (const char* dir : {"by-id", "dev", "tty", "usb"}) {
            std::filesystem::create_directories(m_root / dir);
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_root); }

    // A device node with its by-id link and its USB device (interface folder
    // between them, as for ttyACM).
    void Device(const std::string& byId, const std::string& node, const std::string& vendor,
                const std::string& manufacturer, const std::string& product) {
        std::ofstream(m_root / "dev" / node).put('\n');
        std::filesystem::create_symlink(m_root / "dev" / node, m_root / "by-id" / byId);
        const std::filesystem::path usb = m_root / "usb" / node;
        std::filesystem::create_directories(usb / "1-1:1.0");
        std::ofstream(usb / "idVendor") << vendor << '\n';
        std::ofstream(usb / "manufacturer") << manufacturer << '\n';
        std::ofstream(usb / "product") << product << '\n';
        std::filesystem::create_directories(m_root / "tty" / node);
        std::filesystem::create_symlink(usb / "1-1:1.0", m_root / "tty" / node / "device");
    }
    std::string Link(const std::string& byId) const { return (m_root / "by-id" / byId).string(); }
    SerialDeviceRoots Roots() const {
        return {(m_root / "by-id").string(), (m_root / "tty").string()};
    }

    std::filesystem::path m_root;
};

TEST_F(ReceiverDiscovery, OnlyReceiversInTheOrderOfTheirStableNames) {
    Device("usb-u-blox_AG_-_www.u-blox.com_u-blox_7_-_GPS_GNSS_Receiver-if00", "ttyACM0", "1546",
           "u-blox AG - www.u-blox.com", "u-blox 7 - GPS/GNSS Receiver");
    Device("usb-FTDI_FT232R_USB_UART_A10KZ1-if00-port0", "ttyUSB0", "0403", "FTDI",
           "FT232R USB UART");                                // a radio's CAT interface
    Device("usb-1546_01a8-if00", "ttyACM1", "1546", "", "");  // a u-blox by its vendor id alone
    Device("usb-Silicon_Labs_CP2102_A-if00-port0", "ttyUSB1", "10c4", "Silicon Labs",
           "GNSS receiver");
    Device("usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0", "ttyUSB2", "067b",
           "Prolific Technology Inc.", "USB-Serial Controller");
    PortMapStore store;
    const TermiosPortOpener opener(store, Roots());
    EXPECT_EQ(opener.PathOf(1), Link("usb-1546_01a8-if00"));
    EXPECT_EQ(opener.PathOf(2), Link("usb-Silicon_Labs_CP2102_A-if00-port0"));
    EXPECT_EQ(opener.PathOf(3),
              Link("usb-u-blox_AG_-_www.u-blox.com_u-blox_7_-_GPS_GNSS_Receiver-if00"));
    EXPECT_EQ(opener.PathOf(4), "/dev/ttyS3");  // never the radio, nor the unnamed adapter
}

TEST_F(ReceiverDiscovery, SkipsReceiversHeldOrNamedInThePortsSection) {
    Device("usb-u-blox_7-if00", "ttyACM0", "1546", "u-blox AG", "u-blox 7");
    Device("usb-u-blox_8-if00", "ttyACM1", "1546", "u-blox AG", "u-blox 8");
    Device("usb-u-blox_9-if00", "ttyACM2", "1546", "u-blox AG", "u-blox 9");
    PortMapStore store;
    store.Map(3, (m_root / "dev" / "ttyACM0").string());  // the same node by another name
    const int held = open((m_root / "dev" / "ttyACM1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);  // as gpsd or another Orvalen holds it
    const TermiosPortOpener opener(store, Roots());
    EXPECT_EQ(opener.PathOf(1), Link("usb-u-blox_9-if00"));
    EXPECT_EQ(opener.PathOf(2), "/dev/ttyS1");
    close(held);
    // Found anew at each open: released, it is offered again.
    EXPECT_EQ(opener.PathOf(1), Link("usb-u-blox_8-if00"));
}

// The port list's descriptions: a daemon by its address, a receiver by its
// USB product and node even while another program holds it (telling that
// would open it), a mapped device, and the legacy nodes.
TEST_F(ReceiverDiscovery, DescribesEachPortWithoutOpeningADevice) {
    Device("usb-u-blox_7-if00", "ttyACM0", "1546", "u-blox AG", "u-blox 7");
    Device("usb-Navilock_NL-602U-if00", "ttyACM1", "1546", "Navilock", "");
    Device("usb-FTDI_FT232R-if00-port0", "ttyUSB0", "0403", "FTDI", "FT232R USB UART");
    PortMapStore store;
    store.Map(3, "gpsd://localhost");
    store.Map(4, "gpsd://127.0.0.1:4000/dev/ttyUSB3");
    store.Map(5, "gpsd://host:99999");
    store.Map(6, Link("usb-FTDI_FT232R-if00-port0"));
    store.Map(8, (m_root / "dev" / "ttyUSB9").string());
    store.Map(9, "gpsd://localhost:2948");
    const int held = open((m_root / "dev" / "ttyACM0").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    TermiosPortOpener devices(store, Roots());
    TcpStreamConnector tcp;
    const GpsPortOpener ports(store, devices, tcp);
    const struct {
        int com;
        std::string description;
    } cases[] = {
        {1, "Navilock (ttyACM1)"},  // no product string: its maker
        {2, "u-blox 7 (ttyACM0)"},  // held: the reader takes it once released
        {3, "gpsd localhost"},
        {4, "gpsd 127.0.0.1:4000 /dev/ttyUSB3"},
        {5, "gpsd://host:99999"},
        {6, "FT232R USB UART (ttyUSB0)"},
        {7, std::filesystem::exists("/dev/ttyS6") ? "ttyS6" : "ttyS6 absent"},
        {8, "ttyUSB9 absent"},
        {9, "gpsd localhost:2948"},
        {0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ports.Describe(c.com), c.description) << "COM" << c.com;
    }
    // The reader's own mapping leaves the held receiver out.
    EXPECT_EQ(devices.PathOf(2), "/dev/ttyS1");
    close(held);
    EXPECT_EQ(devices.PathOf(2), Link("usb-u-blox_7-if00"));
}

TEST(ReceiverNames, GpsGnssAndTheMakersOfReceivers) {
    for (const char* name : {"GPS/GNSS Receiver", "u-blox 7", "SiRF Star IV", "Garmin USB GPS",
                             "usb-Septentrio_mosaic", "GNSS", "gps"}) {
        EXPECT_TRUE(NamesSatelliteReceiver(name)) << name;
    }
    for (const char* name : {"FT232R USB UART", "CP2102 USB to UART Bridge Controller", "IC-7300",
                             "USB-Serial Controller", ""}) {
        EXPECT_FALSE(NamesSatelliteReceiver(name)) << name;
    }
}

TEST(TermiosPortOpener, RefusalsCarryTheirErrno) {
    PortMapStore store;
    store.Map(1, "/nonexistent/gps");
    TermiosPortOpener opener(store);
    int error = 0;
    EXPECT_EQ(opener.Open(1, Woken(), error), nullptr);
    EXPECT_EQ(error, ENOENT);
    error = 0;
    EXPECT_EQ(opener.Open(-1, Woken(), error), nullptr);
    EXPECT_EQ(error, ENOENT);
}

TEST(TermiosPortOpener, OpensRawAt4800AndExclusively) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    PortMapStore store;
    store.Map(1, pty.SlavePath());
    TermiosPortOpener opener(store);
    int error = 0;
    const std::unique_ptr<SerialPort> port = opener.Open(1, Woken(), error);
    ASSERT_NE(port, nullptr) << error;

    termios line{};
    ASSERT_EQ(tcgetattr(pty.Master(), &line), 0);
    EXPECT_EQ(cfgetispeed(&line), B4800);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | INPCK), 0u);
    EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});

    // A second open is refused, even for a user the terminal lock would let in.
    error = 0;
    EXPECT_EQ(opener.Open(1, Woken(), error), nullptr);
    EXPECT_EQ(error, EBUSY);
}

TEST(TermiosPort, PassesEveryByteAndReadsWithoutBlocking) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const std::unique_ptr<SerialPort> port = OpenAsCom1(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    EventfdWakeEvent wake;
    char buffer[64];
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);  // nothing yet, at once

    const std::string bytes("$\r\n\0\x11\x13\x7f\xff\n", 9);
    ASSERT_TRUE(pty.Write(bytes));
    std::string got;
    while (got.size() < bytes.size() && port->WaitForInput(wake)) {
        const std::ptrdiff_t n = port->Read(buffer, sizeof buffer);
        ASSERT_GE(n, 0);
        got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, bytes);
}

// Bytes that reached the port so far, read as the reader does.
std::string ReadAll(SerialPort& port) {
    std::string got;
    char buffer[1024];
    for (std::ptrdiff_t n; (n = port.Read(buffer, sizeof buffer)) > 0;) {
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

TEST(TermiosPort, WholeLinesComeUnchangedAndOnlyAtTheirLineFeed) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const std::unique_ptr<SerialPort> port = OpenAsCom1(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->WakeOncePerLine());
    termios line{};
    ASSERT_EQ(tcgetattr(pty.Master(), &line), 0);
    EXPECT_EQ(cfgetispeed(&line), B4800);  // the speed stays
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), tcflag_t{ICANON});
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF), 0u);
    EventfdWakeEvent wake;

    // What a terminal would edit, translate or turn into a signal, and NUL;
    // the kernel holds it all until the line feed.
    const std::string start("$GPRMC,1\0\x03\x04\x11\x13\x15\x16\x17\x1a\x7f\r", 17);
    ASSERT_TRUE(pty.Write(start));
    EXPECT_TRUE(port->WaitForInput(wake, 50ms));
    EXPECT_EQ(ReadAll(*port), "");
    ASSERT_TRUE(pty.Write("2\r\n$GPGSV\r\n"));
    ASSERT_TRUE(port->WaitForInput(wake, 1s));
    char buffer[1024];
    std::ptrdiff_t n = port->Read(buffer, sizeof buffer);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), start + "2\r\n");  // one a read
    EXPECT_EQ(ReadAll(*port), "$GPGSV\r\n");

    // A run with no line feed wakes nothing; the kernel keeps the first 4095
    // bytes of it and the line feed that ends it. The wake still ends a wait.
    ASSERT_TRUE(pty.Write(std::string(20000, 'x')));
    EXPECT_TRUE(port->WaitForInput(wake, 50ms));
    EXPECT_EQ(ReadAll(*port), "");
    wake.Signal();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_TRUE(port->WaitForInput(wake));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_TRUE(wake.Poll());
    ASSERT_TRUE(pty.Write("\n"));
    ASSERT_TRUE(port->WaitForInput(wake, 1s));
    std::string junk;
    while (junk.empty() || junk.back() != '\n') {
        ASSERT_TRUE(port->WaitForInput(wake, 1s));
        n = port->Read(buffer, sizeof buffer);
        ASSERT_GT(n, 0);
        EXPECT_LE(n, 1024);
        junk.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(junk, std::string(4095, 'x') + "\n");

    // A half line when the receiver goes: the hang-up still ends the wait.
    ASSERT_TRUE(pty.Write("$GP"));
    pty.CloseMaster();
    EXPECT_FALSE(port->WaitForInput(wake, 1s));
}

TEST(TermiosPort, HangUpAndEndOfFileFailTheWait) {
    EventfdWakeEvent wake;
    char buffer[64];
    {
        Pty pty;
        ASSERT_TRUE(pty.Ok());
        const std::unique_ptr<SerialPort> port = OpenAsCom1(pty.SlavePath());
        ASSERT_NE(port, nullptr);
        pty.CloseMaster();
        EXPECT_FALSE(port->WaitForInput(wake));
        EXPECT_LE(port->Read(buffer, sizeof buffer), 0);
    }
    // A plain file keeps polling readable at its end.
    char path[] = "/tmp/orvalen-gps-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "$GP", 3), 3);
    close(fd);
    const std::unique_ptr<SerialPort> port = OpenAsCom1(path);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->WaitForInput(wake));
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);
    EXPECT_FALSE(port->WaitForInput(wake));
    unlink(path);
}

TEST(TermiosPort, WaitReturnsOnTheWakeEventAndLeavesTheSignal) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    const std::unique_ptr<SerialPort> port = OpenAsCom1(pty.SlavePath());
    ASSERT_NE(port, nullptr);
    EventfdWakeEvent wake;
    wake.Signal();
    EXPECT_TRUE(port->WaitForInput(wake));
    EXPECT_TRUE(wake.Poll());
}

TEST(WakeEvent, SignalsMergeAndAreConsumedOnce) {
    EventfdWakeEvent wake;
    EXPECT_FALSE(wake.Poll());
    wake.Signal();
    wake.Signal();
    EXPECT_TRUE(wake.Poll());
    EXPECT_FALSE(wake.Poll());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(wake.WaitFor(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);

    std::thread signaller([&wake] {
        std::this_thread::sleep_for(10ms);
        wake.Signal();
    });
    EXPECT_TRUE(wake.WaitFor(10s));
    signaller.join();
    wake.Signal();
    wake.Wait();
    EXPECT_FALSE(wake.Poll());
}

TEST(SystemErrorText, KnownCodesHaveTextUnknownNone) {
    EXPECT_FALSE(SystemErrorText(ENOENT).empty());
    EXPECT_NE(SystemErrorText(ENOENT), SystemErrorText(EBUSY));
    EXPECT_EQ(SystemErrorText(123456), "");
    EXPECT_EQ(SystemErrorText(-5), "");
}

}  // namespace
