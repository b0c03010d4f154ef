// A rotctld of the tests' own on a free loopback port: answers Hamlib's
// network rotator as rotctld does, with a chosen range and position, records
// every command with the time it arrived, and can stop answering, refuse a
// command, go away and come back on the same port.
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvalen::rotator_test {

// Serves rotctld's line protocol from one background thread, which alone accepts, reads and
// answers, while the tests set its behaviour and read its record under m_mutex. A line read from a
// client is stored in m_lines with its time, answered from the current settings and signalled
// through m_changed, on which the WaitFor calls sleep. A byte in a pipe wakes the thread from
// poll, either to end it or to carry out the action left in m_action. The constructor returns with
// the port already listening, so a test may connect at once.
class FakeRotctld {
  public:
    using Clock = std::chrono::steady_clock;
    struct Line {
        std::string text;  // without the line end
        Clock::time_point at;
    };

    FakeRotctld(double minAz, double maxAz) : m_minAz(minAz), m_maxAz(maxAz) {
        ::pipe(m_stopPipe);
        // Before the thread starts, so that m_port is known when the constructor returns and early
        // connections wait in the kernel's queue.
        Listen(0);
        // Started in the body, since Serve uses m_mutex and other members declared after m_thread,
        // which must exist by then.
        m_thread = std::thread([this] { Serve(); });
    }
    ~FakeRotctld() {
        // Wakes poll while m_action is None, which Serve takes as the order to end.
        char c = 0;
        ::write(m_stopPipe[1], &c, 1);
        m_thread.join();
        // Only after the join: until then m_clients belongs to the serving thread.
        CloseAll();
        ::close(m_stopPipe[0]);
        ::close(m_stopPipe[1]);
    }
    FakeRotctld(const FakeRotctld&) = delete;
    FakeRotctld& operator=(const FakeRotctld&) = delete;

    int Port() const { return m_port; }
    std::string Url() const { return "rotctld://127.0.0.1:" + std::to_string(m_port); }

    // Reads but never answers from now on.
    void SetSilent(bool silent) {
        std::lock_guard lock(m_mutex);
        m_silent = silent;
    }
    // The RPRT code that answers a set_position (0: done).
    void SetPositionReply(int rprt) {
        std::lock_guard lock(m_mutex);
        m_setReply = rprt;
    }
    // The position reported; none: get_position answers RPRT -11.
    void SetReportedPosition(std::optional<double> azimuth) {
        std::lock_guard lock(m_mutex);
        m_position = azimuth;
    }
    // Closes the listener and every connection (on the serving thread).
    void GoAway() { Request(Action::GoAway); }
    // Listens again on the same port.
    void ComeBack() { Request(Action::ComeBack); }

    // Every line received, \dump_state and the position queries included.
    std::vector<Line> Lines() const {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }
    // The set_position commands only ("P AZ EL").
    std::vector<Line> Commands() const {
        std::lock_guard lock(m_mutex);
        std::vector<Line> commands;
        for (const Line& l : m_lines) {
            // The capital and the space keep out the position query, a lone "p".
            if (l.text.starts_with("P ")) {
                commands.push_back(l);
            }
        }
        return commands;
    }
    std::vector<std::string> CommandTexts() const {
        std::vector<std::string> texts;
        // No lock here: Commands takes m_mutex itself, and locking it twice would deadlock.
        for (const Line& l : Commands()) {
            texts.push_back(l.text);
        }
        return texts;
    }
    // Until `count` set_position commands have come, or the time is up.
    bool WaitForCommands(std::size_t count, std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        // Counts from the server's start, not from this call: with two commands already in, a wait
        // for 2 returns true at once and a wait for 3 needs one more. False means the time ran
        // out.
        return m_changed.wait_for(lock, limit, [&] {
            return std::count_if(m_lines.begin(), m_lines.end(), [](const Line& l) {
                       return l.text.starts_with("P ");
                   }) >= static_cast<long>(count);
        });
    }
    // Every line received from `from` on, as texts.
    std::vector<std::string> TextsSince(std::size_t from) const {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> texts;
        // A `from` past the end gives an empty list. With Lines().size() taken before an action,
        // this shows just what came after it.
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            texts.push_back(m_lines[i].text);
        }
        return texts;
    }
    // Until `count` lines `text` have come, or the time is up.
    bool WaitForLineCount(const std::string& text, std::size_t count,
                          std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return CountLocked(text) >= count; });
    }
    std::size_t LineCount(const std::string& text) const {
        std::lock_guard lock(m_mutex);
        return CountLocked(text);
    }
    // Until a line `text` has come, or the time is up.
    bool WaitForLine(const std::string& text, std::chrono::milliseconds limit) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] {
            return std::any_of(m_lines.begin(), m_lines.end(),
                               [&](const Line& l) { return l.text == text; });
        });
    }
    int Connections() const {
        std::lock_guard lock(m_mutex);
        // Counts over the server's whole life: a closed connection is not taken off, so a
        // reconnect shows as one more.
        return m_accepted;
    }

  private:
    enum class Action { None, GoAway, ComeBack };

    // The caller holds m_mutex, as WaitForLineCount does whenever its condition is tested.
    std::size_t CountLocked(const std::string& text) const {
        return static_cast<std::size_t>(std::count_if(
            m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == text; }));
    }

    // Hands an action to the serving thread and blocks until it is done, so the sockets are closed
    // when GoAway returns. One request at a time, as m_action holds a single one.
    void Request(Action action) {
        std::unique_lock lock(m_mutex);
        // The lock is held from here to the wait, so the serving thread cannot find None on
        // waking, which would end it.
        m_action = action;
        char c = 1;
        ::write(m_stopPipe[1], &c, 1);
        m_changed.wait(lock, [&] { return m_action == Action::None; });
    }

    // For port 0 the kernel chooses, and the number is read back into m_port; ComeBack passes it
    // again, so the Url stays valid. An earlier listener must be closed first, since m_listener is
    // overwritten.
    void Listen(int port) {
        // Close-on-exec keeps the socket out of programs a test starts, which could otherwise hold
        // the port after CloseAll.
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Lets bind take the port again while connections from before GoAway linger in TIME_WAIT.
        const int on = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(m_listener, 8) != 0) {
            std::perror("fake rotctld");
        }
        socklen_t size = sizeof a;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &size);
        m_port = ntohs(a.sin_port);
    }

    void CloseAll() {
        for (Client& c : m_clients) {
            ::close(c.fd);
        }
        m_clients.clear();
        if (m_listener >= 0) {
            ::close(m_listener);
            // Keeps the listener out of the next poll and prevents a second close by the
            // destructor.
            m_listener = -1;
        }
    }

    // Called with m_mutex held, as it uses m_setReply and m_position. An empty result means that
    // nothing is sent.
    std::string Answer(const std::string& line) {
        char text[256];
        if (line == "\\dump_state") {
            // Protocol 1, the dummy model, then the range as rotctld gives it.
            std::snprintf(text, sizeof text,
                          "1\n1\nmin_az=%f\nmax_az=%f\nmin_el=0.000000\nmax_el=90.000000\n"
                          "south_zero=0\nrot_type=AzEl\ndone\n",
                          m_minAz, m_maxAz);
            return text;
        }
        if (line.starts_with("P ")) {
            // m_position is left alone: a later "p" does not show the azimuth commanded here.
            std::snprintf(text, sizeof text, "RPRT %d\n", m_setReply);
            return text;
        }
        if (line == "p") {
            if (!m_position) {
                return "RPRT -11\n";
            }
            std::snprintf(text, sizeof text, "%f\n0.000000\n", *m_position);
            return text;
        }
        if (line == "K") {
            // From now on "p" answers 0, even if no position was reported before.
            m_position = 0.0;
            return "RPRT 0\n";
        }
        if (line == "S") {
            return "RPRT 0\n";
        }
        if (line == "q") {
            return {};
        }
        return "RPRT -4\n";  // not implemented
    }

    struct Client {
        int fd;
        std::string pending;
    };

    void Serve() {
        for (;;) {
            // Rebuilt each round in a fixed order: the pipe, the listener if open, then the
            // clients as in m_clients. With a listener, the first client is at index 2.
            std::vector<pollfd> fds{{m_stopPipe[0], POLLIN, 0}};
            if (m_listener >= 0) {
                fds.push_back({m_listener, POLLIN, 0});
            }
            for (const Client& c : m_clients) {
                fds.push_back({c.fd, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                continue;
            }
            if (fds[0].revents != 0) {
                char c = 0;
                ::read(m_stopPipe[0], &c, 1);
                std::unique_lock lock(m_mutex);
                if (m_action == Action::None) {
                    return;  // the destructor
                }
                if (m_action == Action::GoAway) {
                    CloseAll();
                } else {
                    Listen(m_port);
                }
                m_action = Action::None;
                m_changed.notify_all();
                // The action has changed the sockets, so fds no longer matches them.
                continue;
            }
            std::size_t next = 1;
            if (m_listener >= 0) {
                if (fds[next].revents != 0) {
                    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
                    if (fd >= 0) {
                        // Goes behind the clients polled this round, so the indexes below still
                        // match; its own data waits for the next poll.
                        m_clients.push_back({fd, {}});
                        std::lock_guard lock(m_mutex);
                        ++m_accepted;
                    }
                }
                ++next;
            }
            for (std::size_t i = next; i < fds.size(); ++i) {
                if (fds[i].revents == 0) {
                    continue;
                }
                Client& c = m_clients[i - next];
                char buffer[512];
                const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
                if (n <= 0) {
                    ::close(c.fd);
                    // Only marked: erasing it inside the loop would shift the later clients away
                    // from their entries in fds.
                    c.fd = -1;
                    continue;
                }
                c.pending.append(buffer, static_cast<std::size_t>(n));
                // One read may bring several lines or part of one: an unfinished "P 9" stays in
                // pending until the rest arrives.
                for (auto end = c.pending.find('\n'); end != c.pending.npos;
                     end = c.pending.find('\n')) {
                    std::string line = c.pending.substr(0, end);
                    c.pending.erase(0, end + 1);
                    if (!line.empty() && line.back() == '\r') {
                        line.pop_back();
                    }
                    std::string answer;
                    bool silent;
                    {
                        std::lock_guard lock(m_mutex);
                        // Recorded before the answer goes out, so a client that has its reply
                        // finds its line in the record. A silent server still records and still
                        // runs Answer, so "K" sets the position then too.
                        m_lines.push_back({line, Clock::now()});
                        silent = m_silent;
                        answer = Answer(line);
                        m_changed.notify_all();
                    }
                    if (!silent && !answer.empty()) {
                        ::send(c.fd, answer.data(), answer.size(), MSG_NOSIGNAL);
                    }
                }
            }
            std::erase_if(m_clients, [](const Client& c) { return c.fd < 0; });
        }
    }

    const double m_minAz, m_maxAz;
    int m_stopPipe[2] = {-1, -1};
    int m_listener = -1;
    int m_port = 0;
    std::vector<Client> m_clients;  // serving thread only
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Line> m_lines;
    bool m_silent = false;
    int m_setReply = 0;
    std::optional<double> m_position;
    int m_accepted = 0;
    Action m_action = Action::None;
};

}  // namespace orvalen::rotator_test
