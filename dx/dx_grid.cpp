/*
 * Turns successive grids and calls into the text to hand over, or nullopt when nothing is new.
 * Offer tries the grid through LocatorFromDxGrid first, and two remembered values then decide
 * between a locator, a marked call and silence. Separately, WsjtInstanceChoice latches onto one
 * sender id.
 */
#include "dx/dx_grid.h"

#include "geodesy/locator.h"

namespace orvalen {

std::optional<std::string> LocatorFromDxGrid(std::string_view grid) {
    if (grid.size() != kSquareLength && grid.size() != static_cast<std::size_t>(kLocatorLength)) {
        return std::nullopt;
    }
    std::string locator(grid);
    if (locator.size() == kSquareLength) {
        locator += kSquareCentreSubsquare;
    }
    // The check also upper-cases this copy in place: fn31pr is returned as FN31PR.
    if (CheckLocator(locator) != nullptr) {
        return std::nullopt;
    }
    return locator;
}

std::optional<std::string> DxGridFollower::Offer(std::string_view call, std::string_view grid) {
    if (std::optional<std::string> locator = LocatorFromDxGrid(grid)) {
        if (*locator == m_last) {
            return std::nullopt;
        }
        m_last = *locator;
        m_lastCall = call;
        return locator;
    }
    if (!grid.empty() || call.empty() || call == m_lastCall) {
        return std::nullopt;
    }
    m_lastCall = call;
    m_last.clear();  // this call's grid, when it comes, is new
    return kDxCallMark + std::string(call);
}

bool WsjtInstanceChoice::Follows(std::string_view id) {
    if (!m_chosen) {
        m_id = id;
        m_chosen = true;
    }
    return id == m_id;
}

}  // namespace orvalen
