#include "dx/dx_listener.h"

#include <array>
#include <charconv>
#include <chrono>
#include <memory>
#include <utility>

#include "dx/dx_grid.h"
#include "dx/wsjt_status.h"

namespace orvalen {
namespace {

constexpr int kIpv4Parts = 4;
constexpr unsigned kLargestPart = 255;
constexpr std::size_t kLongestPart = 3;
// A wait that keeps failing is retried at this pace rather than in a busy loop.
constexpr std::chrono::milliseconds kFailedWaitPause{1000};

void HandOver(std::span<const std::uint8_t> datagram, DxGridFollower& follower,
              DxListenerLinks& links) {
    const std::optional<WsjtStatus> status = DecodeWsjtStatus(datagram);
    if (!status) {
        return;
    }
    if (std::optional<std::string> locator = follower.Offer(status->dxGrid)) {
        links.mailbox.Put(std::move(*locator));
        if (!links.closing.load()) {
            links.window.Post(WM_DX_GRID, 0);
        }
    }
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

void DxGridMailbox::Put(std::string locator) {
    std::lock_guard lock(m_mutex);
    m_locator = std::move(locator);
}

std::optional<std::string> DxGridMailbox::Take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_locator, std::nullopt);
}

int DxListenerThread(DxListenerLinks& links) {
    int error = 0;
    const std::unique_ptr<DatagramSocket> socket =
        links.sockets.Open(links.port, links.address, error);
    if (!socket) {
        if (!links.closing.load()) {
            links.window.Post(WM_DX_BIND_ERROR, static_cast<std::uintptr_t>(error));
        }
        return 0;
    }
    DxGridFollower follower;
    // Any UDP payload over IPv4 fits; a larger one cannot be a whole message.
    std::array<std::uint8_t, kMaxDatagramSize + 1> buffer{};
    for (;;) {
        if (!socket->WaitForDatagram(links.wake)) {
            if (links.wake.WaitFor(kFailedWaitPause) && links.closing.load()) {
                return 0;
            }
            continue;
        }
        if (links.wake.Poll() && links.closing.load()) {
            return 0;
        }
        std::size_t size = 0;
        while (socket->Receive(buffer, size)) {
            if (size <= kMaxDatagramSize) {
                HandOver(std::span(buffer).first(size), follower, links);
            }
        }
    }
}

}  // namespace orvalen
