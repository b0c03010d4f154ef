#include "rotator/azimuth_choice.h"

#include <cmath>

#include "geodesy/angle.h"

namespace orvalen {

namespace {
constexpr double kTurn = kDegreesPerTurn;
}

std::optional<double> ChooseCommandedAzimuth(int relative, AzimuthRange range,
                                             std::optional<double> reference) {
    if (!std::isfinite(range.min) || !std::isfinite(range.max) || range.min > range.max) {
        return std::nullopt;
    }
    const double first = Normalise360(relative);
    // The turns k for which first + 360·k lies in the range.
    const double kLow = std::ceil((range.min - first) / kTurn);
    const double kHigh = std::floor((range.max - first) / kTurn);
    if (kLow > kHigh) {
        return std::nullopt;
    }
    const double target = reference && std::isfinite(*reference) ? *reference : first;
    // The nearest turn, a tie rounded down; then kept inside the range.
    double k = std::ceil((target - first) / kTurn - 0.5);
    k = std::fmin(std::fmax(k, kLow), kHigh);
    return first + kTurn * k;
}

PaceDecision DecidePace(int relative, const std::optional<SentCommand>& last, int deadband,
                        std::chrono::milliseconds interval, PaceClock::time_point now) {
    if (!last) {
        return {PaceAction::Send};
    }
    const double moved = AngleBetween(relative, last->relative);
    // With no deadband only a change is a new command.
    if (moved == 0.0 || moved < deadband) {
        return {PaceAction::Drop};
    }
    const PaceClock::time_point allowed = last->at + interval;
    if (now < allowed) {
        return {PaceAction::Wait, allowed};
    }
    return {PaceAction::Send};
}

}  // namespace orvalen
