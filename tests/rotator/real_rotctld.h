// Hamlib's own rotctld (Debian libhamlib-utils) started by a test on a free
// loopback port, ended when the object goes.
#pragma once

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace orvalen::rotator_test {

// A port that was free a moment ago (the kernel's choice for port 0).
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    // Binding to port 0 makes the kernel pick a port, and getsockname then writes that choice over
    // the zero in the same structure. The port is not held after the close, so a caller must be
    // ready to find it taken.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                       ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0;
    ::close(fd);
    // Zero means that no port could be had; otherwise the number is turned from network to host
    // byte order.
    return bound ? ntohs(a.sin_port) : 0;
}

// True when something listens on the port at this moment. The connection is closed again at once,
// so the server sees a client that comes and goes without a word.
inline bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// Runs a program to its end; its exit status, or -1.
inline int RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& a : args) {
        // The pointers lead into the strings of `args`, which outlive the call. The cast is there
        // only because posix_spawnp takes pointers to non-const characters.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp returns an error number, not -1, so anything but zero means that no child was
    // started and there is nothing to wait for.
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RealRotctld {
  public:
    // `model` 1 is Hamlib's dummy rotator; `extra` goes to rotctld as it is
    // (e.g. {"-C", "min_az=0,max_az=180"}).
    explicit RealRotctld(int model = 1, std::vector<std::string> extra = {})
        : m_model(model), m_extra(std::move(extra)) {
        // Another test may take the port between the probe and the start.
        for (int attempt = 0; attempt < 5 && m_pid == 0; ++attempt) {
            m_port = FreeLoopbackPort();
            Spawn();
        }
    }
    ~RealRotctld() { Kill(); }
    RealRotctld(const RealRotctld&) = delete;
    RealRotctld& operator=(const RealRotctld&) = delete;

    // Ends the daemon at once, as a crash would.
    void Kill() {
        if (m_pid != 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = 0;
        }
    }
    // Starts it again on the same port.
    bool Restart() {
        Kill();
        for (int attempt = 0; attempt < 50 && m_pid == 0; ++attempt) {
            Spawn();  // the port may linger a moment
        }
        return m_pid != 0;
    }

    bool Running() const { return m_pid != 0; }
    int Port() const { return m_port; }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
    std::string Url() const { return "rotctld://" + Address(); }

  private:
    void Spawn() {
        const std::string modelText = std::to_string(m_model);
        const std::string portText = std::to_string(m_port);
        std::vector<const char*> argv{"rotctld",   "-m", modelText.c_str(), "-T",
                                      "127.0.0.1", "-t", portText.c_str()};
        for (const std::string& e : m_extra) {
            argv.push_back(e.c_str());
        }
        argv.push_back(nullptr);
        // A test that ends without its destructors (a sanitizer's halt, a
        // crash) takes the daemon with it; and the daemon never holds the
        // test's output open, which would keep ctest waiting for it.
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0) {
            return;
        }
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent) {
                ::_exit(127);
            }
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, STDIN_FILENO);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execvp("rotctld", const_cast<char* const*>(argv.data()));
            ::_exit(127);
        }
        for (int wait = 0; wait < 200; ++wait) {
            if (Accepts(m_port)) {
                m_pid = pid;
                return;
            }
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                return;  // it could not listen
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    int m_model;
    std::vector<std::string> m_extra;
    pid_t m_pid = 0;
    // Keeps the last port tried even when the start failed, so Url() is of use only while
    // Running() is true.
    int m_port = 0;
};

}  // namespace orvalen::rotator_test
