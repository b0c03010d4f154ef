// The listener thread over a socket the test feeds, with nobody or the test
// taking from the mailbox: what it posts, counted.
#include "dx/dx_listener.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/linux/wake_eventfd.h"
#include "tests/dx/status_datagram.h"
#include "tests/window/feed_datagrams.h"

namespace orvalen {
namespace {

using namespace std::chrono_literals;
using test::StatusDatagram;
using test::StatusFields;

// Post runs on the listener thread while the test reads the count, so the mutex guards m_posts.
// Messages other than WM_DX_GRID wake the waiter but add nothing.
class CountingTarget : public MessageTarget {
  public:
    void Post(unsigned message, std::uintptr_t) override {
        std::lock_guard lock(m_mutex);
        m_posts += message == WM_DX_GRID ? 1 : 0;
        m_changed.notify_all();
    }
    int Posts() {
        std::lock_guard lock(m_mutex);
        return m_posts;
    }
    // The count is the total since construction and is never reset, so a test waiting for its
    // second message asks for 2. False means five seconds passed without reaching it.
    bool WaitForPosts(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, 5s, [&] { return m_posts >= count; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_posts = 0;
};

class Listener : public ::testing::Test {
  protected:
    // The links are built before the thread starts, since its body dereferences them. An atomic
    // cannot be copied, so the links refer to the fixture's own m_closing, and setting that flag
    // later reaches the running thread.
    void Start(std::chrono::milliseconds pace, std::string instance = "") {
        m_links.emplace(DxListenerLinks{m_closing,
                                        {2237, 0x7F000001, {}},
                                        m_mailbox,
                                        m_wake,
                                        m_sockets,
                                        m_window,
                                        std::move(instance),
                                        pace});
        m_thread = std::thread([this] { DxListenerThread(*m_links); });
    }
    ~Listener() override {
        // The flag is set before the signal, so a thread woken by it finds the closing request
        // already there. The join then keeps the members alive until the thread has finished with
        // them; a test that joined by itself leaves nothing joinable.
        m_closing = true;
        m_wake.Signal();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    std::atomic<bool> m_closing{false};
    DxGridMailbox m_mailbox;
    EventfdWakeEvent m_wake;
    test::FeedDatagramOpener m_sockets;
    CountingTarget m_window;
    std::optional<DxListenerLinks> m_links;
    std::thread m_thread;
};

TEST_F(Listener, AFloodWhileNobodyTakesIsOneMessageAndTheNewestGridWaits) {
    Start(kDxGridPace);
    // Even turns send JN03TJ and odd ones IO91WM, so the last, i = 9999, makes IO91WM the newest.
    for (int i = 0; i < 10000; ++i) {
        m_sockets.Send(StatusDatagram(i % 2 == 0 ? "JN03TJ" : "IO91WM"));
    }
    ASSERT_TRUE(m_sockets.WaitUntilRead());
    EXPECT_EQ(m_window.Posts(), 1);
    EXPECT_EQ(m_mailbox.Take().value_or(""), "IO91WM");

    // Taken: the next new grid is announced again, once its pace has passed.
    m_sockets.Send(StatusDatagram("JN18EU"));
    ASSERT_TRUE(m_window.WaitForPosts(2));
    EXPECT_EQ(m_mailbox.Take().value_or(""), "JN18EU");
}

TEST_F(Listener, AGridSoonerThanThePaceWaitsForIt) {
    // An hour is far longer than the test runs, so no second announcement can fall due.
    Start(std::chrono::hours(1));
    m_sockets.Send(StatusDatagram("JN03TJ"));
    ASSERT_TRUE(m_window.WaitForPosts(1));
    // Emptying the mailbox matters: with a grid still waiting there, a missing second message
    // would say nothing about the pace.
    ASSERT_TRUE(m_mailbox.Take());
    m_sockets.Send(StatusDatagram("IO91WM"));
    m_sockets.Send(StatusDatagram("JN18EU"));
    ASSERT_TRUE(m_sockets.WaitUntilRead());
    EXPECT_EQ(m_window.Posts(), 1);
    EXPECT_EQ(m_mailbox.Take().value_or(""), "JN18EU");  // the newest, for whoever looks
}

TEST_F(Listener, OneInstanceSteers) {
    const auto from = [](std::string_view id, std::string_view grid) {
        StatusFields f;
        f.id = id;
        f.dxGrid = grid;
        return StatusDatagram(f);
    };
    const struct {
        const char* setting;
        const char* taken;
    } cases[] = {
        {"", "JN03TJ"},            // the first heard
        {"WSJT-X - B", "IO91WM"},  // the one named
        {"JTDX", ""},              // nobody of that name: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The case before left the flag set, and the new thread would start with closing already
        // requested.
        m_closing = false;
        Start(0ms, c.setting);
        m_sockets.Send(from("WSJT-X", "JN03TJ"));
        // JN03TJ is sent again after this one, so a listener that ignored the name would end with
        // JN03TJ in the second case, not IO91WM.
        m_sockets.Send(from("WSJT-X - B", "IO91WM"));
        m_sockets.Send(from("WSJT-X", "JN03TJ"));
        ASSERT_TRUE(m_sockets.WaitUntilRead());
        EXPECT_EQ(m_mailbox.Take().value_or(""), c.taken);
        m_closing = true;
        m_wake.Signal();
        // The thread must be joined before the next Start: assigning to a joinable std::thread
        // terminates the program, and emplace would destroy links still in use.
        m_thread.join();
    }
}

}  // namespace
}  // namespace orvalen
