// Whether the position a rotator reported still stands for the antenna: the
// one rule for everything that shows the antenna's azimuth (the second
// needle, a field).
#pragma once

#include <chrono>
#include <optional>

#include "rotator/azimuth_choice.h"

namespace orvalen {

class AntennaReport {
  public:
    // A report older than this, with no read since, is stale: a daemon that
    // died while the antenna stands is found within two slow polls.
    static constexpr std::chrono::seconds kStaleAfter{10};

    void OnRead(double azimuth, PaceClock::time_point at);
    // The rotator answered but has no position to give.
    void OnNoPosition(PaceClock::time_point at);
    void OnLinkDown() { m_linkUp = false; }
    void Clear() { *this = AntennaReport(); }

    // The azimuth to show at `now`: none before the first read, while the
    // rotator has none, while the link is down, or once no read has
    // succeeded for kStaleAfter.
    std::optional<double> Shown(PaceClock::time_point now) const;
    // When what Shown gives turns stale with nothing else happening.
    std::optional<PaceClock::time_point> StaleAt() const;

  private:
    std::optional<double> m_azimuth;
    std::optional<PaceClock::time_point> m_lastRead;
    bool m_linkUp = false;
};

}  // namespace orvalen
