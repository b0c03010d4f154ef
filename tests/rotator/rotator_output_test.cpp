/*
 * Checks the way of a rotator byte from RotatorOutput through a port opener to a parallel port.
 * The first tests use a recording opener, whose ports keep what was written and can be told to
 * fail, to pin down when a port is opened, kept or given up. The LinuxParallelPort tests run the
 * same output against real files, folders and FIFOs in a temporary folder and expect the system's
 * own error numbers back. The last test covers the step before these: finding which device path
 * stands for each LPT number.
 */
#include "rotator/rotator_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fake/recording_parallel_port.h"
#include "platform/linux/ini_profile_store.h"
#include "platform/linux/lpt_ports.h"
#include "platform/linux/parallel_port.h"

using namespace orvalen;

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A folder of its own for each test, removed with its contents when the test ends, even after a
// failed ASSERT.
class TempFolder {
  public:
    TempFolder() {
        // Must be a string that can be changed: mkdtemp writes the name it picked over the six
        // X's.
        std::string pattern = (fs::temp_directory_path() / "orvalen-lpt-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        // Open to all, so that a test can try it as an unprivileged user.
        fs::permissions(m_path, fs::perms::all);
    }
    ~TempFolder() {
        // With an error code, remove_all reports a failed removal there instead of throwing a
        // filesystem error out of the destructor.
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    fs::path operator/(const char* name) const { return m_path / name; }
    const fs::path& Path() const { return m_path; }

  private:
    fs::path m_path;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `probe` in a child that has given up root, so that permission checks
// apply even when the tests run as root. Returns the child's exit status.
int AsUnprivilegedUser(const std::function<int()>& probe) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first, since a process that has given up root may no longer change it.
        // 100 is kept apart from the probe's own results, and _exit leaves the child without
        // running the parent's exit handlers or flushing its copied buffers.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(100);
        }
        ::_exit(probe());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status; -1 then differs from the 0 a test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(RotatorOutput, WritesOneBytePerCallToTheConfiguredPortKeptOpen) {
    RecordingParallelPortOpener opener;
    RotatorOutput output(opener);
    EXPECT_EQ(output.Write(1, 110), 0);
    EXPECT_EQ(output.Write(1, 110), 0);  // the same byte again is written again
    EXPECT_EQ(output.Write(1, 146), 0);
    EXPECT_EQ(output.Write(3, 7), 0);
    EXPECT_EQ(output.Write(1, 0), 0);
    EXPECT_EQ(opener.Port(1).written, (Bytes{110, 110, 146, 0}));
    // Opened for the first write and again on the return from port 3: the three writes in a row
    // share one opening, but going to another port gives up the one held.
    EXPECT_EQ(opener.Port(1).opens, 2);
    EXPECT_EQ(opener.Port(3).written, (Bytes{7}));
    EXPECT_TRUE(opener.Port(2).written.empty());
}

TEST(RotatorOutput, NoPortOrAnIndexOutsideOneToThreeWritesNothing) {
    RecordingParallelPortOpener opener;
    RotatorOutput output(opener);
    // An index without a port is not an error: the result is 0, as for a write that worked, and no
    // port is touched.
    for (const int port : {0, -1, 4, 100, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(output.Write(port, 0x55), 0) << port;
    }
    for (int lpt = 1; lpt <= 3; ++lpt) {
        EXPECT_EQ(opener.Port(lpt).opens, 0);
        EXPECT_TRUE(opener.Port(lpt).written.empty());
    }
}

TEST(RotatorOutput, ARefusalIsReturnedAndThePortOpenedAfreshNextTime) {
    RecordingParallelPortOpener opener;
    RotatorOutput output(opener);
    opener.Port(2).openError = EACCES;
    EXPECT_EQ(output.Write(2, 1), EACCES);
    EXPECT_EQ(output.Write(2, 2), EACCES);
    opener.Port(2).openError = 0;
    EXPECT_EQ(output.Write(2, 3), 0);
    opener.Port(2).writeError = EIO;
    EXPECT_EQ(output.Write(2, 4), EIO);
    opener.Port(2).writeError = 0;
    EXPECT_EQ(output.Write(2, 5), 0);
    EXPECT_EQ(opener.Port(2).written, (Bytes{3, 5}));
    // The two refused openings are not counted. The write of 3 opened the port, the failed write
    // of 4 gave it up, and the write of 5 opened it again.
    EXPECT_EQ(opener.Port(2).opens, 2);

    // An opener that fails without an error number still reads as a failure.
    struct SilentOpener : ParallelPortOpener {
        // Leaves the error argument untouched and returns no port, so the output has to supply a
        // nonzero result itself.
        std::unique_ptr<ParallelPort> Open(int, int&) override { return nullptr; }
        bool CanOpenForWriting(int) const override { return true; }
    } silent;
    EXPECT_NE(RotatorOutput(silent).Write(1, 1), 0);
}

TEST(RotatorOutput, IsAvailableWhenAnyPortCanBeOpened) {
    RecordingParallelPortOpener opener;
    for (int lpt = 1; lpt <= 3; ++lpt) {
        opener.Port(lpt).available = false;
    }
    EXPECT_FALSE(RotatorOutputAvailable(opener));
    // Only the third port is left to open, so the search has to go on past two refusals.
    opener.Port(3).available = true;
    EXPECT_TRUE(RotatorOutputAvailable(opener));
}

TEST(RotatorOutput, AdviceNamesTheUsualMend) {
    EXPECT_NE(RotatorWriteAdvice(EACCES).find("« lp »"), std::string::npos);
    EXPECT_NE(RotatorWriteAdvice(ENOENT).find("[Ports]"), std::string::npos);
    // Codes without a mend of their own, and even 0, still get some text, so a caller never shows
    // an empty line.
    for (const int error : {EBUSY, EIO, 0}) {
        EXPECT_FALSE(RotatorWriteAdvice(error).empty()) << error;
    }
}

TEST(LinuxParallelPort, WritesEachByteToAFileAndAFifoInOrder) {
    TempFolder folder;
    const fs::path file = folder / "lpt1";
    const fs::path fifo = folder / "lpt2";
    // The file has to exist beforehand, because the opener does not create a missing target.
    std::ofstream(file).close();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reading end comes first: without a reader, a FIFO cannot be opened for writing unless
    // the call waits or fails. O_NONBLOCK lets this open return at once although there is no
    // writer yet.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    LinuxParallelPortOpener opener({file.string(), fifo.string(), ""});
    RotatorOutput output(opener);
    for (const std::uint8_t b : {0x00, 0x6E, 0x92, 0xFF}) {
        EXPECT_EQ(output.Write(1, b), 0);
    }
    for (const std::uint8_t b : {0x01, 0x80, 0x80}) {
        EXPECT_EQ(output.Write(2, b), 0);
    }
    // The length is given because the first byte is 0, where a plain C string would end.
    EXPECT_EQ(ReadAll(file), std::string("\x00\x6E\x92\xFF", 4));
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_EQ(std::string(got, 3), "\x01\x80\x80");
    ::close(reader);

    // The reader has gone: the write is refused, the program lives on.
    EXPECT_EQ(output.Write(2, 0x42), EPIPE);
    // The EPIPE came from the port still open; that failure gave it up, so this call has to open
    // the FIFO again and fails at that step instead.
    EXPECT_EQ(output.Write(2, 0x42), ENXIO);  // reopening finds no reader
}

TEST(LinuxParallelPort, RefusedTargetsReturnTheirErrorAndNothingIsCreated) {
    TempFolder folder;
    const fs::path missing = folder / "parport9";
    // One target of each kind that must fail: a missing file, a folder and an empty path.
    LinuxParallelPortOpener opener({missing.string(), folder.Path().string(), ""});
    RotatorOutput output(opener);
    EXPECT_EQ(output.Write(1, 1), ENOENT);
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(output.Write(2, 1), EISDIR);
    EXPECT_EQ(output.Write(3, 1), ENOENT);
    EXPECT_FALSE(RotatorOutputAvailable(opener));

    const fs::path readOnly = folder / "readonly";
    std::ofstream(readOnly).close();
    fs::permissions(readOnly,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Root may write to a file whatever its permission bits say, so the refusal shows only in a
    // child without root. Its status tells the failures apart: 1 when the port was called
    // available, 2 when the write gave something other than EACCES.
    const int status = AsUnprivilegedUser([&] {
        LinuxParallelPortOpener userOpener({readOnly.string(), "", ""});
        if (RotatorOutputAvailable(userOpener)) {
            return 1;
        }
        RotatorOutput userOutput(userOpener);
        return userOutput.Write(1, 1) == EACCES ? 0 : 2;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fs::file_size(readOnly), 0u);
}

TEST(LinuxParallelPort, AvailabilityNeverOpensAFifoNorCreatesAFile) {
    TempFolder folder;
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Without a reader, opening the FIFO would fail; with one, a momentary
    // writer would end the reader's input. Neither happens.
    EXPECT_TRUE(CanOpenParallelTarget(fifo.string()));
    EXPECT_TRUE(CanOpenParallelTarget("/dev/null"));
    EXPECT_FALSE(CanOpenParallelTarget((folder / "absent").string()));
    EXPECT_FALSE(fs::exists(folder / "absent"));
    // The folder is open to all, so permission to write is not enough: a target must also be
    // something that takes bytes.
    EXPECT_FALSE(CanOpenParallelTarget(folder.Path().string()));
    EXPECT_FALSE(CanOpenParallelTarget(""));
    EXPECT_TRUE(RotatorOutputAvailable(LinuxParallelPortOpener({"", "", fifo.string()})));
}

TEST(LptPorts, ResolveThroughTheStoreThenTheBaseAddressThenTheNumber) {
    TempFolder folder;
    // Stands in for the kernel's parport folder: one subfolder per port, with the port's base
    // address in decimal as the first number of base-addr.
    const fs::path proc = folder / "parport";
    const auto addPort = [&](const char* name, const char* baseAddr) {
        fs::create_directories(proc / name);
        std::ofstream(proc / name / "base-addr") << baseAddr;
    };
    addPort("parport0", "632\t1656\n");  // 0x278: LPT2
    addPort("parport1", "888\t1912\n");  // 0x378: LPT1
    addPort("parport3", "888\t1912\n");  // a second 0x378: the lower number wins
    addPort("parport4", "garbage\n");
    addPort("default", "956\n");  // not a port
    const fs::path ini = folder / "orvalen.ini";
    {
        IniProfileStore store(ini);
        const auto targets = ResolveLptPorts(store, proc, "/dev");
        EXPECT_EQ(targets[0], "/dev/parport1");
        EXPECT_EQ(targets[1], "/dev/parport0");
        // No port above has an address that gives LPT3, so the number decides: LPTn falls back to
        // parport n-1, whether or not such a folder exists.
        EXPECT_EQ(targets[2], "/dev/parport2");
    }
    // LPT3 has a target of its own, which wins. The empty LPT1 counts as not set, and with no
    // parport folder to read it falls back to parport0.
    std::ofstream(ini) << "[Ports]\nLPT3=/dev/usb/lp0\nLPT1=\n";
    IniProfileStore store(ini);
    const auto targets = ResolveLptPorts(store, folder / "no-such-folder", "/dev");
    EXPECT_EQ(targets[0], "/dev/parport0");
    EXPECT_EQ(targets[1], "/dev/parport1");
    EXPECT_EQ(targets[2], "/dev/usb/lp0");
}
