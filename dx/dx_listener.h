// The WSJT-X listener thread: binds the configured UDP port, reads Status
// datagrams and hands each new DX grid to the window thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/datagram_socket.h"
#include "platform/dialog.h"
#include "platform/wake_event.h"

namespace orvalen {

// Messages that the listener posts to the main window.
// A new correspondent's locator waits in the mailbox; no parameter.
inline constexpr unsigned WM_DX_GRID = 1140;
// The port could not be bound; the parameter is the errno. The listener has ended.
inline constexpr unsigned WM_DX_BIND_ERROR = 1141;

// A dotted-quad IPv4 address (four decimal parts 0 to 255) in host byte
// order; nullopt for anything else.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);

// The latest locator from the listener, until the window thread takes it.
class DxGridMailbox {
  public:
    void Put(std::string locator);
    std::optional<std::string> Take();

  private:
    std::mutex m_mutex;
    std::optional<std::string> m_locator;
};

// Everything the listener shares with the window; all of it stays valid
// until the listener thread has ended.
struct DxListenerLinks {
    std::atomic<bool>& closing;  // set once by the window, before it signals `wake`
    int port;
    std::uint32_t address;  // host byte order
    DxGridMailbox& mailbox;
    WakeEvent& wake;
    DatagramSocketOpener& sockets;
    MessageTarget& window;  // receives WM_DX_GRID and WM_DX_BIND_ERROR
};

// The thread procedure; returns once it has seen `closing` after a wake, or
// at once after reporting a port it could not bind.
int DxListenerThread(DxListenerLinks& links);

}  // namespace orvalen
