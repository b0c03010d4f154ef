// The moments at which a smooth function of time, such as a body's elevation,
// passes a level: sampled, then each monotone stretch searched on its own, so
// that a body that only grazes the level between two samples is found too.
#pragma once

#include <functional>
#include <vector>

#include "astro/sky.h"

namespace orvalen {

struct LevelCrossing {
    UtcSeconds when = 0;  // the first whole second on the far side of the level
    bool rising = false;
};

// Every crossing of `level` by `f` in [from, to), in order. `stepSeconds` must
// be shorter than half the time between two extremes of `f`.
std::vector<LevelCrossing> FindLevelCrossings(const std::function<double(UtcSeconds)>& f,
                                              double level, UtcSeconds from, UtcSeconds to,
                                              UtcSeconds stepSeconds);

}  // namespace orvalen
