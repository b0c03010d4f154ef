// The map in a window of its own: the card fitted square into the window at
// any size, the beam, the antenna's needle, the correspondent's name with its
// distance and azimuth beside its dot, the station's own name at the centre
// and, in GPS driving, a small mark of the vehicle's heading.
#pragma once

#include <optional>
#include <string>

#include "map/map_compass.h"
#include "platform/painter.h"

namespace orvalen {

struct MapScene {
    // Whether the station has a position: without one there is no map.
    bool placed = false;
    // Centre, radius, the azimuth at the top, the correspondent, the minute.
    MapView view;
    // True azimuths, clockwise from north: where the antenna should point and
    // where its rotator reports it (its own azimuth plus the heading).
    std::optional<double> beamDeg;
    std::optional<double> antennaDeg;
    // The vehicle's heading, in GPS driving.
    std::optional<double> vehicleHeadingDeg;
    // Texts as the window shows them: the station's own name, the
    // correspondent's name, and its distance and azimuth.
    std::string centreLabel;
    std::string targetLabel;
    std::string targetDetail;
    bool operator==(const MapScene&) const = default;
};

// The square the card takes in a surface: the largest centred one.
PixelRect MapSquare(PixelSize surface);

// The whole surface: the paper round the card, the card, then what the
// scene adds. `compass` keeps the card between draws.
void DrawMapScene(Painter& painter, MapCompass& compass, const MapScene& scene);

}  // namespace orvalen
