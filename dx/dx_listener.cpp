#include "dx/dx_listener.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <utility>

#include "dx/dx_grid.h"
#include "dx/wsjt_location.h"
#include "dx/wsjt_status.h"

namespace orvalen {
namespace {

constexpr int kIpv4Parts = 4;
constexpr unsigned kLargestPart = 255;
constexpr std::size_t kLongestPart = 3;
// A wait that keeps failing is retried at this pace rather than in a busy loop.
constexpr std::chrono::milliseconds kFailedWaitPause{1000};
// Datagrams taken between two looks at the wake event, so that a flood
// cannot keep the listener from seeing the window close.
constexpr int kDatagramsPerLook = 64;

using Clock = std::chrono::steady_clock;

// What the listener tracks between datagrams.
struct Follow {
    explicit Follow(std::string id) : instance(std::move(id)) {}

    DxGridFollower grids;
    WsjtInstanceChoice instance;
    bool postDue = false;  // a grid fills the mailbox and no message announces it yet
    Clock::time_point nextPost = Clock::now();
    // The followed instance, once heard: its id, where it sends from and the
    // grid it last gave as its own.
    std::optional<DatagramSocket::Sender> sender;
    std::string id;
    std::string theirGrid;
    bool sentOnce = false;
    bool locationPending = false;  // due, held back by the pace
    Clock::time_point nextLocation = Clock::now();
};

bool SameGrid(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto up = [](char c) {
                   return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
               };
               return up(x) == up(y);
           });
}

// The Location message, when one is due and allowed.
void SendLocationWhenDue(Follow& follow, DxListenerLinks& links, DatagramSocket& socket) {
    if (links.localGrid == nullptr || !follow.sender) {
        return;
    }
    const std::string ours = links.localGrid->Get();
    if (ours.empty()) {
        return;
    }
    // Once when first heard, then whenever it gives a grid other than ours.
    const bool due = !follow.sentOnce || !SameGrid(follow.theirGrid, ours);
    const Clock::time_point now = Clock::now();
    follow.locationPending = due && now < follow.nextLocation;
    if (!due || follow.locationPending) {
        return;
    }
    socket.SendTo(*follow.sender, EncodeWsjtLocation(follow.id, ours));
    follow.sentOnce = true;
    follow.nextLocation = now + links.locationPace;
}

void HandOver(std::span<const std::uint8_t> datagram, Follow& follow, DxListenerLinks& links,
              const DatagramSocket& socket) {
    const std::optional<WsjtStatus> status = DecodeWsjtStatus(datagram);
    if (!status || !follow.instance.Follows(status->id)) {
        return;
    }
    follow.id = status->id;
    follow.sender = socket.LastSender();
    follow.theirGrid = status->deGrid;
    if (std::optional<std::string> locator = follow.grids.Offer(status->dxCall, status->dxGrid)) {
        // A full mailbox is announced already: the window takes the newest.
        follow.postDue = links.mailbox.Put(std::move(*locator)) || follow.postDue;
    }
}

void PostWhenDue(Follow& follow, DxListenerLinks& links) {
    const Clock::time_point now = Clock::now();
    if (!follow.postDue || now < follow.nextPost) {
        return;
    }
    follow.postDue = false;
    follow.nextPost = now + links.pace;
    if (!links.closing.load()) {
        links.window.Post(WM_DX_GRID, 0);
    }
}

std::chrono::milliseconds WaitLimit(const Follow& follow) {
    std::optional<Clock::time_point> until;
    if (follow.postDue) {
        until = follow.nextPost;
    }
    // A Location message held back by its pace goes out when the pace allows.
    if (follow.locationPending) {
        until = until ? std::min(*until, follow.nextLocation) : follow.nextLocation;
    }
    if (!until) {
        return DatagramSocket::kNoTimeLimit;
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - Clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

}  // namespace

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < kIpv4Parts; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
        unsigned value = 0;
        if (digits == 0 || digits > kLongestPart ||
            std::from_chars(text.data(), text.data() + digits, value).ec != std::errc{} ||
            value > kLargestPart) {
            return std::nullopt;
        }
        address = address << 8 | value;
        text.remove_prefix(digits);
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
}

bool IsWildcardAddress(std::uint32_t address) {
    constexpr std::uint32_t kEveryHost = 0xFFFFFFFF;
    return (address >> 24) == 0 || address == kEveryHost;
}

bool IsMulticastAddress(std::uint32_t address) {
    return (address >> 28) == 0xE;  // 224.0.0.0/4
}

std::vector<std::string> ParseInterfaceList(std::string_view text) {
    std::vector<std::string> names;
    constexpr std::string_view kSeparators = ", \t";
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(kSeparators);
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find_first_of(kSeparators), text.size());
        names.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return names;
}

void LocalGridSlot::Put(std::string grid) {
    std::lock_guard lock(m_mutex);
    m_grid = std::move(grid);
}

std::string LocalGridSlot::Get() const {
    std::lock_guard lock(m_mutex);
    return m_grid;
}

bool DxGridMailbox::Put(std::string locator) {
    std::lock_guard lock(m_mutex);
    const bool wasEmpty = !m_locator.has_value();
    m_locator = std::move(locator);
    return wasEmpty;
}

std::optional<std::string> DxGridMailbox::Take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_locator, std::nullopt);
}

int DxListenerThread(DxListenerLinks& links) {
    int error = 0;
    const std::unique_ptr<DatagramSocket> socket = links.sockets.Open(links.binding, error);
    if (!socket) {
        if (!links.closing.load()) {
            links.window.Post(WM_DX_BIND_ERROR, static_cast<std::uintptr_t>(error));
        }
        return 0;
    }
    Follow follow(links.instance);
    // Any UDP payload over IPv4 fits; a larger one cannot be a whole message.
    std::array<std::uint8_t, kMaxDatagramSize + 1> buffer{};
    for (;;) {
        if (!socket->WaitForDatagram(links.wake, WaitLimit(follow))) {
            if (links.wake.WaitFor(kFailedWaitPause) && links.closing.load()) {
                return 0;
            }
            continue;
        }
        if (links.wake.Poll() && links.closing.load()) {
            return 0;
        }
        std::size_t size = 0;
        DatagramSocket::Received received = DatagramSocket::Received::Nothing;
        for (int taken = 0;
             taken < kDatagramsPerLook &&
             (received = socket->Receive(buffer, size)) != DatagramSocket::Received::Nothing;
             ++taken) {
            if (received == DatagramSocket::Received::Datagram && size <= kMaxDatagramSize) {
                HandOver(std::span(buffer).first(size), follow, links, *socket);
            }
        }
        PostWhenDue(follow, links);
        SendLocationWhenDue(follow, links, *socket);
    }
}

}  // namespace orvalen
