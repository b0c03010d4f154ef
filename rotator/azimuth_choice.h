// Which azimuth a rotator is commanded to, and when: the pure rules behind
// the rotator worker, over plain values and a clock passed in.
#pragma once

#include <chrono>
#include <optional>

#include "platform/rotator_controller.h"

namespace orvalen {

// Among relative + 360·k inside `range`, the one nearest `reference` (the
// last commanded azimuth, else the position the rotator reports); with no
// reference, nearest the value in 0..359. A tie goes to the smaller one.
// Nothing when no such azimuth lies in the range.
std::optional<double> ChooseCommandedAzimuth(int relative, AzimuthRange range,
                                             std::optional<double> reference);

using PaceClock = std::chrono::steady_clock;

struct SentCommand {
    int relative;  // what the window wanted, 0..359
    PaceClock::time_point at;
};

enum class PaceAction {
    Send,  // now
    Drop,  // within the deadband of the last command
    Wait,  // until `until`, then decide again (a newer target may have come)
};

struct PaceDecision {
    PaceAction action;
    PaceClock::time_point until{};
    bool operator==(const PaceDecision&) const = default;
};

// `deadband`: whole degrees (0: every change); `interval`: at most one
// command per interval.
PaceDecision DecidePace(int relative, const std::optional<SentCommand>& last, int deadband,
                        std::chrono::milliseconds interval, PaceClock::time_point now);

}  // namespace orvalen
