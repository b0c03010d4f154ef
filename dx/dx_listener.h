// The WSJT-X listener thread: binds the configured UDP port, reads Status
// datagrams and hands each new DX grid to the window thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// An address that stands for every interface or every host (0.0.0.0/8,
// 255.255.255.255): bound, it would let any host of any network the machine
// is on steer the antenna.
bool IsWildcardAddress(std::uint32_t address);
bool IsMulticastAddress(std::uint32_t address);

// The interface names of a list separated by commas or blanks ("eth0",
// "eth0, wlan0"); empty for an empty list.
std::vector<std::string> ParseInterfaceList(std::string_view text);

// The window takes a new grid at most this often: no operator follows faster,
// and a flood of datagrams then costs the window next to nothing.
inline constexpr std::chrono::milliseconds kDxGridPace{200};

// The latest locator from the listener, until the window thread takes it.
class DxGridMailbox {
  public:
    // Replaces a locator not yet taken; true when the mailbox was empty.
    bool Put(std::string locator);
    std::optional<std::string> Take();

  private:
    std::mutex m_mutex;
    std::optional<std::string> m_locator;
};

// Our own locator while the receiver drives it, for the followed instance's
// Location message; empty until the first fix.
class LocalGridSlot {
  public:
    void Put(std::string grid);
    std::string Get() const;

  private:
    mutable std::mutex m_mutex;
    std::string m_grid;
};

// A Location message goes out at most this often.
inline constexpr std::chrono::milliseconds kLocationPace{10000};

// Everything the listener shares with the window; all of it stays valid
// until the listener thread has ended.
struct DxListenerLinks {
    std::atomic<bool>& closing;  // set once by the window, before it signals `wake`
    DatagramBinding binding;
    DxGridMailbox& mailbox;
    WakeEvent& wake;
    DatagramSocketOpener& sockets;
    MessageTarget& window;  // receives WM_DX_GRID and WM_DX_BIND_ERROR
    std::string instance;   // the WSJT-X id to follow; empty: the first one heard
    // WM_DX_GRID is posted only when a grid fills the empty mailbox, and at
    // most once per pace.
    std::chrono::milliseconds pace = kDxGridPace;
    // [WSJT] Position=1: our grid, sent to the followed instance where its
    // datagrams come from, when it is first heard and whenever its Status
    // gives a grid of its own other than ours (the window signals `wake`
    // when ours changes); null: nothing is sent.
    const LocalGridSlot* localGrid = nullptr;
    std::chrono::milliseconds locationPace = kLocationPace;
};

// The thread procedure; returns once it has seen `closing` after a wake, or
// at once after reporting a port it could not bind.
int DxListenerThread(DxListenerLinks& links);

}  // namespace orvalen
