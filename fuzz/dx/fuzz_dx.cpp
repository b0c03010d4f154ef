// Any bytes as a datagram: the Status decoder and the grid check must stay
// within the bytes, and any locator they give must be one the window accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "dx/dx_grid.h"
#include "dx/wsjt_status.h"
#include "geodesy/locator.h"

namespace orvalen {
namespace {

void Check(std::span<const std::uint8_t> datagram) {
    const std::optional<WsjtStatus> status = DecodeWsjtStatus(datagram);
    if (!status) {
        return;
    }
    if (status->dxGrid.size() + status->deGrid.size() > datagram.size()) {
        std::abort();
    }
    if (const std::optional<std::string> locator = LocatorFromDxGrid(status->dxGrid)) {
        std::string again = *locator;
        if (CheckLocator(again) != nullptr || again != *locator) {
            std::abort();
        }
    }
}

}  // namespace
}  // namespace orvalen

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orvalen::Check(std::span<const std::uint8_t>(data, size));
    return 0;
}
