#pragma once

#include <optional>
#include <vector>

#include "orbit/sgp4.h"
#include "orbit/topocentric.h"

namespace orvalen::orbit {

// One satellite in one station's sky.
class SatelliteView {
  public:
    SatelliteView(const MeanElements& elements, const GeodeticStation& station);
    // Nothing when the model refuses the time (a decayed orbit).
    std::optional<LookAngles> At(double unixSeconds);
    const GeodeticStation& Station() const { return m_station; }

  private:
    Sgp4 m_model;
    GeodeticStation m_station;
};

struct PassPoint {
    double unixSeconds = 0.0;
    double azimuthDeg = 0.0;
    double elevationDeg = 0.0;
};

struct Pass {
    PassPoint start, highest, end;
    bool startsBefore = false;  // already up at the start of the search
    bool endsAfter = false;     // still up at its end
};

// The passes above minElevationDeg between two times: each start and end to
// a millisecond, the highest point to a fraction of a second. A pass shorter
// than the scan's step is still found when its top clears the limit.
std::vector<Pass> FindPasses(SatelliteView& view, double fromUnix, double toUnix,
                             double minElevationDeg);

// The same direction as a rotator whose elevation reaches 180° writes it:
// azimuth + 180°, elevation 180° − e.
PassPoint Flipped(const PassPoint& point);

}  // namespace orvalen::orbit
