// The Linux side of the reader: the termios port and its opener, the eventfd
// wake event, the system's error texts.
#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/linux/serial_termios_port.h"
#include "platform/linux/wake_eventfd.h"
#include "platform/system_error_text.h"
#include "tests/gps/pty_helpers.h"

using namespace orvalen;

namespace {

using namespace std::chrono_literals;

// The wake event a serial open never waits on.
WakeEvent& Woken() {
    // Built on the first call and shared by the opens in these tests, where nothing signals it.
    // Tests that wait use an event of their own.
    static EventfdWakeEvent wake;
    return wake;
}

TEST(TermiosPortOpener, MapsComPortsThroughThePortsSection) {
    PortMapStore store;
    store.Map(2, "/dev/serial/by-id/usb-gps");
    store.Map(9, "/dev/ttyACM0");
    // PortMapStore hands this back as an empty string, not as the fallback, so the opener itself
    // has to treat empty as unmapped: COM3 then becomes /dev/ttyS2.
    store.Map(3, "");  // an empty entry is no mapping
    const TermiosPortOpener opener(store);
    EXPECT_EQ(opener.PathOf(1), "/dev/ttyS0");
    EXPECT_EQ(opener.PathOf(2), "/dev/serial/by-id/usb-gps");
    EXPECT_EQ(opener.PathOf(3), "/dev/ttyS2");
    EXPECT_EQ(opener.PathOf(9), "/dev/ttyACM0");
    // Without a mapping COMn is ttyS(n-1), as COM numbers start at 1 and ttyS numbers at 0: 12
    // gives ttyS11.
    EXPECT_EQ(opener.PathOf(12), "/dev/ttyS11");
    EXPECT_EQ(opener.PathOf(0), "");
    // The smallest int, where n - 1 would overflow. It is written as a subtraction because
    // 2147483648 does not fit an int.
    EXPECT_EQ(opener.PathOf(-2147483647 - 1), "");
}

TEST(TermiosPortOpener, RefusalsCarryTheirErrno) {
    PortMapStore store;
    store.Map(1, "/nonexistent/gps");
    TermiosPortOpener opener(store);
    int error = 0;
    EXPECT_EQ(opener.Open(1, Woken(), error), nullptr);
    EXPECT_EQ(error, ENOENT);
    // Cleared so that the next check cannot pass on the value the first refusal left.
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
    // The port does not expose its descriptor, so its settings are read from the master, which
    // shares them with the slave.
    ASSERT_EQ(tcgetattr(pty.Master(), &line), 0);
    EXPECT_EQ(cfgetispeed(&line), B4800);
    EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    // Each of these would change or swallow input: ICRNL turns a carriage return into a line feed,
    // ISTRIP clears the top bit, IXON takes 0x11 and 0x13 as flow control.
    EXPECT_EQ(line.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF | INPCK), 0u);
    EXPECT_EQ(line.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS), tcflag_t{CS8});

    // A second open is refused, even for a user the terminal lock would let in.
    error = 0;
    // The first port is still held here; this refusal depends on it being open.
    EXPECT_EQ(opener.Open(1, Woken(), error), nullptr);
    EXPECT_EQ(error, EBUSY);
}

TEST(TermiosPort, PassesEveryByteAndReadsWithoutBlocking) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    PortMapStore store;
    store.Map(1, pty.SlavePath());
    TermiosPortOpener opener(store);
    int error = 0;
    const std::unique_ptr<SerialPort> port = opener.Open(1, Woken(), error);
    ASSERT_NE(port, nullptr);
    EventfdWakeEvent wake;
    char buffer[64];
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);  // nothing yet, at once

    // The length is given because the literal holds a zero byte, where a plain C string would end
    // after three bytes.
    const std::string bytes("$\r\n\0\x11\x13\x7f\xff\n", 9);
    ASSERT_TRUE(pty.Write(bytes));
    std::string got;
    // The bytes may come in several pieces. A failed wait ends the loop early, and the final
    // comparison then shows what is lacking.
    while (got.size() < bytes.size() && port->WaitForInput(wake)) {
        const std::ptrdiff_t n = port->Read(buffer, sizeof buffer);
        ASSERT_GE(n, 0);
        got.append(buffer, static_cast<std::size_t>(n));
    }
    EXPECT_EQ(got, bytes);
}

TEST(TermiosPort, HangUpAndEndOfFileFailTheWait) {
    EventfdWakeEvent wake;
    char buffer[64];
    {
        Pty pty;
        ASSERT_TRUE(pty.Ok());
        PortMapStore store;
        store.Map(1, pty.SlavePath());
        TermiosPortOpener opener(store);
        int error = 0;
        const std::unique_ptr<SerialPort> port = opener.Open(1, Woken(), error);
        ASSERT_NE(port, nullptr);
        pty.CloseMaster();
        EXPECT_FALSE(port->WaitForInput(wake));
        // After a hang-up a read may give end of file or an error, so both 0 and a negative result
        // pass.
        EXPECT_LE(port->Read(buffer, sizeof buffer), 0);
    }
    // A plain file keeps polling readable at its end.
    char path[] = "/tmp/orvalen-gps-XXXXXX";
    // mkstemp writes the chosen name over the X's, hence the writable array.
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "$GP", 3), 3);
    close(fd);
    PortMapStore store;
    store.Map(1, path);
    TermiosPortOpener opener(store);
    int error = 0;
    const std::unique_ptr<SerialPort> port = opener.Open(1, Woken(), error);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->WaitForInput(wake));
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 3);
    EXPECT_EQ(port->Read(buffer, sizeof buffer), 0);
    // The same wait succeeded while three bytes were unread; it fails once a read has returned 0.
    // Without that a reader would spin on a file that always polls readable.
    EXPECT_FALSE(port->WaitForInput(wake));
    unlink(path);
}

TEST(TermiosPort, WaitReturnsOnTheWakeEventAndLeavesTheSignal) {
    Pty pty;
    ASSERT_TRUE(pty.Ok());
    PortMapStore store;
    store.Map(1, pty.SlavePath());
    TermiosPortOpener opener(store);
    int error = 0;
    const std::unique_ptr<SerialPort> port = opener.Open(1, Woken(), error);
    ASSERT_NE(port, nullptr);
    EventfdWakeEvent wake;
    // Signalled before the wait, so the test needs no second thread: a pending signal must end the
    // wait even with no input.
    wake.Signal();
    EXPECT_TRUE(port->WaitForInput(wake));
    // Still pending, so the wait only noticed the signal, and the caller can consume it and act on
    // it.
    EXPECT_TRUE(wake.Poll());
}

TEST(WakeEvent, SignalsMergeAndAreConsumedOnce) {
    EventfdWakeEvent wake;
    EXPECT_FALSE(wake.Poll());
    wake.Signal();
    wake.Signal();
    // Two signals make one pending wake: the first poll takes both and the next finds nothing.
    EXPECT_TRUE(wake.Poll());
    EXPECT_FALSE(wake.Poll());

    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(wake.WaitFor(30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);

    std::thread signaller([&wake] {
        std::this_thread::sleep_for(10ms);
        wake.Signal();
    });
    // The limit is only a ceiling for a failing run; the signal normally ends the wait after about
    // 10 ms.
    EXPECT_TRUE(wake.WaitFor(10s));
    signaller.join();
    wake.Signal();
    // Returns at once on the pending signal and consumes it, as the poll below shows.
    wake.Wait();
    EXPECT_FALSE(wake.Poll());
}

TEST(SystemErrorText, KnownCodesHaveTextUnknownNone) {
    EXPECT_FALSE(SystemErrorText(ENOENT).empty());
    EXPECT_NE(SystemErrorText(ENOENT), SystemErrorText(EBUSY));
    // The C library may have a filler text for unknown numbers; callers get an empty string
    // instead.
    EXPECT_EQ(SystemErrorText(123456), "");
    EXPECT_EQ(SystemErrorText(-5), "");
}

}  // namespace
