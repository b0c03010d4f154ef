/*
 * Keeps a rotator's last answer and the state of its link, and decides from them whether the
 * azimuth may still be shown.
 */
#include "rotator/antenna_report.h"

namespace orvalen {

void AntennaReport::OnRead(double azimuth, PaceClock::time_point at) {
    m_azimuth = azimuth;
    m_lastRead = at;
    m_linkUp = true;
}

void AntennaReport::OnNoPosition(PaceClock::time_point at) {
    m_azimuth.reset();
    m_lastRead = at;
    m_linkUp = true;
}

std::optional<PaceClock::time_point> AntennaReport::StaleAt() const {
    if (!m_linkUp || !m_azimuth || !m_lastRead) {
        return std::nullopt;
    }
    return *m_lastRead + kStaleAfter;
}

std::optional<double> AntennaReport::Shown(PaceClock::time_point now) const {
    const std::optional<PaceClock::time_point> staleAt = StaleAt();
    // The limit itself already counts as stale: an azimuth read at 100 s shows until just before
    // 110 s.
    if (!staleAt || now >= *staleAt) {
        return std::nullopt;
    }
    return m_azimuth;
}

}  // namespace orvalen
