// The built orvalen as a shell, a menu launcher or a desktop at logout runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line_manners.h"
#include "platform/build_info.h"

using namespace orvalen;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the built executable as a child process and checks what its caller sees: the exit status,
// both output streams and the settings file it leaves. Each Program starts its child in the
// constructor, with a folder of its own for the output and the configuration. A test waits for the
// child to end, or first for its signal handler, and then reads those files while the Program
// object still exists, since the destructor removes the folder. The last test needs no child: it
// calls the display check directly with made-up environments.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test's environment without any display or locale, with `extra` added.
std::vector<std::string> Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view var(*e);
        // The caller's language would change the texts the tests compare, so a test that needs a
        // locale names it in `extra`.
        const bool locale = var.starts_with("LC_ALL=") || var.starts_with("LC_MESSAGES=") ||
                            var.starts_with("LANG=") || var.starts_with("LANGUAGE=");
        if (!var.starts_with("DISPLAY=") && !var.starts_with("WAYLAND_DISPLAY=") &&
            !var.starts_with("QT_QPA_PLATFORM=") && !var.starts_with("XDG_CONFIG_HOME=") &&
            !locale) {
            env.emplace_back(var);
        }
    }
    // Added after the filter, so a DISPLAY or LANG that a test asks for is kept.
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// One run of the program. m_pid stays positive after a successful start, and m_status stays -1
// until Wait has collected the child; the two together tell whether a process is left to end.
class Program {
  public:
    Program(const std::vector<std::string>& args, const std::vector<std::string>& env)
        : m_dir(fs::path(testing::TempDir()) /
                ("orvalen_app_" + std::to_string(getpid()) + "_" + std::to_string(++s_runs))) {
        // The folder has to exist before the spawn: opening "out" and "err" in the child creates
        // files but no directories.
        fs::create_directories(m_dir);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, (m_dir / "out").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, (m_dir / "err").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv{const_cast<char*>(ORVALEN_PATH)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        std::vector<std::string> vars = Environment(env);
        // Keeps the run away from the user's own settings and gives Settings() a known place to
        // read. Environment() has dropped any inherited value, so the name appears once.
        vars.push_back("XDG_CONFIG_HOME=" + (m_dir / "config").string());
        // These pointers lead into the strings of `vars`, so every variable must be added before
        // this point; a later push_back could move the strings.
        std::vector<char*> envp;
        envp.reserve(vars.size() + 1);
        for (std::string& v : vars) {
            envp.push_back(v.data());
        }
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, ORVALEN_PATH, &actions, nullptr, argv.data(), envp.data()) != 0) {
            // posix_spawn reports failure by its return value and may leave the pid unspecified;
            // -1 makes Started() false and lets Wait and the destructor skip the child.
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        // Only a child not yet collected is killed. Once Wait has reaped it, its pid may belong to
        // another process.
        if (m_pid > 0 && m_status < 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        fs::remove_all(m_dir);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The exit status, 128 + the signal for a program killed by one, -1 when
    // it still runs after the wait.
    int Wait(std::chrono::milliseconds most = 20s) {
        const auto until = std::chrono::steady_clock::now() + most;
        while (m_pid > 0 && m_status < 0 && std::chrono::steady_clock::now() < until) {
            int w = 0;
            // With WNOHANG the call returns 0 while the child runs, so the loop looks again every
            // 10 ms until the deadline.
            if (waitpid(m_pid, &w, WNOHANG) == m_pid) {
                // A normal exit with 1 gives 1; an end by SIGKILL, signal 9, gives 137, as a shell
                // reports it.
                m_status = WIFEXITED(w) ? WEXITSTATUS(w) : 128 + WTERMSIG(w);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        return m_status;
    }
    // Until the program catches `signal` itself (its handler is in place).
    bool WaitUntilCatching(int signal) {
        // At most 1000 rounds of 10 ms, so about ten seconds before giving up.
        for (int i = 0; i < 1000; ++i) {
            std::istringstream status(ReadFile("/proc/" + std::to_string(m_pid) + "/status"));
            for (std::string line; std::getline(status, line);) {
                // SigCgt is a hexadecimal mask of the caught signals, with signal n at bit n - 1.
                // SIGTERM is 15, so the mask is shifted by 14 and its lowest bit tested.
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0) {
                    return true;
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Call it only after Started() has returned true: kill takes a pid of -1 as every process it
    // may signal.
    void Signal(int signal) const { kill(m_pid, signal); }
    bool Started() const { return m_pid > 0; }
    std::string Out() const { return ReadFile(m_dir / "out"); }
    std::string Err() const { return ReadFile(m_dir / "err"); }
    // Empty when the program saved nothing, because ReadFile returns an empty text for a file that
    // does not exist.
    std::string Settings() const { return ReadFile(m_dir / "config" / "orvalen" / "orvalen.ini"); }

  private:
    // Tells apart the folders of several runs in one test process; the pid in the name tells apart
    // test processes running side by side.
    static inline int s_runs = 0;
    fs::path m_dir;
    pid_t m_pid = -1;
    int m_status = -1;
};

TEST(Program, HelpAndVersionNeedNoDisplay) {
    Program help({"--help"}, {});
    ASSERT_TRUE(help.Started());
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_EQ(help.Err(), "");
    for (const char* piece : {"Usage : orvalen", "local=", "dest=", "-platform", "-style",
                              "orvalen/orvalen.ini", "share/orvalen"}) {
        EXPECT_NE(help.Out().find(piece), std::string::npos) << piece;
    }
    // A station given before the option must not start the window: the version is still printed
    // and the run ends with 0.
    Program version({"local=JN18AP", "--version"}, {});
    EXPECT_EQ(version.Wait(), 0);
    EXPECT_EQ(version.Out(), "orvalen " + std::string(kOrvalenVersion) + "\n");
}

// In English even from the build folder, where no .qm file lies: the texts
// built in speak when Qt's translator finds none.
TEST(Program, HelpInEnglishOutsideAFrenchLocale) {
    Program help({"--help"}, {"LANG=en_GB.UTF-8"});
    ASSERT_TRUE(help.Started());
    EXPECT_EQ(help.Wait(), 0);
    // rfind with position 0 can match only at the very start, so the usage line has to come first.
    EXPECT_EQ(help.Out().rfind("Usage: orvalen [local=LOCATOR] [dest=LOCATOR] [Qt options]\n", 0),
              0u)
        << help.Out();
    EXPECT_NE(help.Out().find("Settings: "), std::string::npos);
    EXPECT_EQ(help.Out().find("Réglages"), std::string::npos);
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> env;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the object's bytes.
void PrintTo(const NoDisplayCase& c, std::ostream* os) {
    *os << c.name;
}

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

// One clear line and status 1, not an abort.
TEST_P(NoDisplay, EndsWithOneClearLine) {
    Program p({"local=JN18AP"}, GetParam().env);
    ASSERT_TRUE(p.Started());
    EXPECT_EQ(p.Wait(), 1);
    // Searched for rather than compared whole, since Qt may write its own message before this
    // line.
    EXPECT_NE(p.Err().find(std::string(kNoDisplayLine) + "\n"), std::string::npos) << p.Err();
    EXPECT_EQ(p.Settings(), "");  // nothing ran, nothing saved
}

// The lambda makes each case's name the end of its test name, so names must be unique and hold
// only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(
    Environments, NoDisplay,
    testing::Values(NoDisplayCase{"Nothing", {}},
                    NoDisplayCase{"WaylandNamedWithoutItsDisplay", {"QT_QPA_PLATFORM=wayland"}},
                    // A display that is named but not there: Qt's own refusal, then ours.
                    NoDisplayCase{"UnreachableX11", {"DISPLAY=/nonexistent/orvalen-x11:0"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    int signal;
    std::vector<std::string> args;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class SessionEnd : public testing::TestWithParam<EndCase> {};

// Qt's own option picks the platform; the signal ends the run as Escape does:
// open boxes close, the settings and locators are saved, status 0.
TEST_P(SessionEnd, SavesAndExitsZero) {
    std::vector<std::string> args = {"-platform", "offscreen"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    // The compass picture's box is open when the signal comes: mobile.emf is
    // not in the test's folder.
    Program p(args, {});
    ASSERT_TRUE(p.Started());
    // Before the handler is in place the signal's default action would end the child, and Wait
    // would return 143 for SIGTERM instead of 0.
    ASSERT_TRUE(p.WaitUntilCatching(GetParam().signal));
    // A handler in place does not mean that the box is already open; the pause leaves time for it.
    std::this_thread::sleep_for(300ms);
    p.Signal(GetParam().signal);
    EXPECT_EQ(p.Wait(), 0) << p.Err();
    const std::string ini = p.Settings();
    // The locator comes from the command line. The two values below are given by no argument and
    // the configuration folder starts empty, so they are what the program saves by default.
    EXPECT_NE(ini.find("Local=IO91WM"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Corres=JN08WV"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Image=mobile.emf"), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SessionEnd,
    testing::Values(EndCase{"Term", SIGTERM, {"local=IO91WM"}},
                    // The unknown token's box is open before the window exists.
                    EndCase{"HangUpDuringTheStartUpBox", SIGHUP, {"local=IO91WM", "unknown"}}),
    [](const auto& info) { return std::string(info.param.name); });

// `args` stands for the command line, `qpa` for QT_QPA_PLATFORM, and the other two for DISPLAY and
// WAYLAND_DISPLAY; empty means not set.
struct PlatformCase {
    std::vector<std::string_view> args;
    std::string_view qpa, display, wayland;
    bool available;
};

TEST(DisplayAvailable, FollowsThePlatformQtWillPick) {
    // A display counts only for the platform that will use it: with "xcb" chosen and just
    // "wayland-0" present the answer is false. What follows a colon, as in "xcb:nomitshm", does
    // not change which display is needed.
    const PlatformCase cases[] = {
        {{}, "", "", "", false},
        {{}, "", ":0", "", true},
        {{}, "", "", "wayland-0", true},
        {{}, "xcb", "", "wayland-0", false},
        {{}, "wayland-egl", "", "wayland-0", true},
        {{}, "wayland;xcb", ":0", "", true},  // the fallback has its display
        {{}, "offscreen", "", "", true},
        {{"-platform", "offscreen"}, "xcb", "", "", true},  // the option wins
        {{"-platform", "xcb:nomitshm"}, "", "", "wayland-0", false},
        {{"local=JN18AP", "-platform"}, "", "", "", false},  // no name follows
    };
    for (const PlatformCase& c : cases) {
        EXPECT_EQ(DisplayAvailable(c.args, c.qpa, c.display, c.wayland), c.available)
            << c.qpa << " DISPLAY=" << c.display << " WAYLAND_DISPLAY=" << c.wayland;
    }
}

}  // namespace
