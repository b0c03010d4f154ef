// The map card as the window shows it. The card is made for a centre and a
// radius, and rendered once per surface size into a layer; each draw copies
// that layer, turned by the heading in heading-up mode, and draws the
// correspondent's path and dot over it. The card is made again only when the
// radius changes or the centre has moved by more than a hundredth of it.
#pragma once

#include <memory>
#include <optional>

#include "astro/sky.h"
#include "compass/emf.h"
#include "map/land.h"
#include "map/map_card.h"
#include "platform/painter.h"

namespace orvalen {

class EmfPicture;

// The values of [Compas] Carte.
enum class MapMode { Picture = 0, NorthUp = 1, HeadingUp = 2 };

struct MapView {
    GeoPoint centre;
    double radiusKm = kAntipodeKm;
    // The azimuth at the top of the card: 0 north up, the heading heading-up.
    double headingDeg = 0;
    std::optional<MapTarget> target;
    // The minute whose night the card shades; none: no grey line.
    std::optional<UtcSeconds> greyLineMinute;
    bool operator==(const MapView&) const = default;
};

class MapCompass {
  public:
    // Without land given, the built-in land, parsed at the first card.
    explicit MapCompass(const LandData* land = nullptr);
    ~MapCompass();

    // Whether drawing `view` would show anything other than the last drawing.
    bool Differs(const MapView& view) const;
    // Draws the card stretched over the whole surface, as a picture is.
    void Draw(Painter& painter, const MapView& view);
    // The same, stretched over `area` of the surface.
    void Draw(Painter& painter, const MapView& view, const PixelRect& area);
    // The correspondent's path and dot, over the card and the needle, so
    // that the needle does not hide them.
    void DrawTarget(Painter& painter, const MapView& view) const;
    // How many times the card was made, for tests and benchmarks.
    int CardsMade() const { return m_cardsMade; }

  private:
    bool NeedsNewCard(const MapView& view) const;

    const LandData* m_land;
    std::optional<ProjectedLand> m_projected;
    std::shared_ptr<const EmfPicture> m_card;
    std::optional<UtcSeconds> m_cardMinute;
    std::unique_ptr<Layer> m_layer;
    std::optional<MapView> m_drawn;
    int m_cardsMade = 0;
};

}  // namespace orvalen
