// The map card: the world in the azimuthal-equidistant projection about the
// station, with range rings, the azimuth ticks and the letters N, E, S, O of
// the compass card, drawn as an enhanced metafile.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "compass/compass_face.h"
#include "map/grey_line.h"
#include "map/land.h"
#include "map/projection.h"
#include "platform/painter.h"

namespace orvalen {

// The card's logical square runs from -kCardHalf to kCardHalf around its
// centre, y downwards; the map fills the disc of kMapDiscRadius, the ticks
// and letters the ring outside it.
inline constexpr int kCardHalf = kCardFaceHalf;
inline constexpr int kMapDiscRadius = 820;
inline constexpr double kMinMapRadiusKm = 500;

// The radius a setting stands for: the whole world from the antipode's
// distance up.
double MapRadiusKm(double settingKm);

// The correspondent as the window shows it.
struct MapTarget {
    double distanceKm = 0;
    double trueAzimuthDeg = 0;
    bool operator==(const MapTarget&) const = default;
};

// Where a point of the map plane (km) falls on the card, in logical units,
// north up. A point beyond the radius falls outside the disc.
PointD CardPoint(PlanePoint p, double radiusKm);
// Where the correspondent's dot goes, north up: on the rim when it lies
// beyond the radius.
PointD TargetCardPoint(const MapTarget& target, double radiusKm);

// Rings of an area in degrees projected about `centre` for `radiusKm`, in
// kilometres: edges that the projection stretches are cut into shorter
// ones, rings wholly off the map are left out, and when the area holds the
// centre's antipode a ring on the rim is added, so that the even-odd rule
// fills the area and not the rest.
std::vector<std::vector<PlanePoint>> ProjectArea(std::span<const LandData::Ring> rings,
                                                 bool holdsAntipode, GeoPoint centre,
                                                 double radiusKm);

// The land projected about one centre for one radius, in kilometres: edges
// that the projection stretches are cut into shorter ones, rings wholly off
// the map are left out, and when the antipode is on land a ring on the rim
// is added, so that the even-odd rule fills land and not sea.
class ProjectedLand {
  public:
    ProjectedLand(const LandData& land, GeoPoint centre, double radiusKm);

    GeoPoint Centre() const { return m_centre; }
    double RadiusKm() const { return m_radiusKm; }
    const std::vector<std::vector<PlanePoint>>& Rings() const { return m_rings; }

  private:
    GeoPoint m_centre;
    double m_radiusKm;
    std::vector<std::vector<PlanePoint>> m_rings;
};

struct MapCardOptions {
    // The card is turned so that this azimuth is at the top.
    double headingDeg = 0;
    // Drawn into the card with its path when given.
    std::optional<MapTarget> target;
    // The side of the picture's frame.
    int sizeMm = 100;
    // Night and twilight shaded, the terminator drawn, when given.
    std::optional<GreyLine> greyLine;
};

std::vector<std::uint8_t> BuildMapCard(const ProjectedLand& land, const MapCardOptions& options);

// The colours of the card, for the parts the window draws over it.
inline constexpr Rgb kMapSea{202, 222, 238};
inline constexpr Rgb kMapLand{224, 211, 168};
inline constexpr Rgb kMapPath{196, 32, 32};
// Civil twilight a softer tone, night a darker one, of the same sea and land.
inline constexpr Rgb kMapSeaTwilight{150, 170, 196};
inline constexpr Rgb kMapLandTwilight{176, 164, 132};
inline constexpr Rgb kMapSeaNight{92, 108, 138};
inline constexpr Rgb kMapLandNight{118, 108, 88};
inline constexpr Rgb kMapTerminator{70, 62, 110};

// The correspondent's path and dot drawn over a card stretched onto
// `surface`, turned by `headingDeg` as the card is.
void DrawMapTarget(Painter& painter, PixelSize surface, const MapTarget& target, double radiusKm,
                   double headingDeg);
// The same over a card stretched onto `area` of the surface.
void DrawMapTarget(Painter& painter, const PixelRect& area, const MapTarget& target,
                   double radiusKm, double headingDeg);

}  // namespace orvalen
