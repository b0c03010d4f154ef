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
#include "map/card_maker.h"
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

    // From now on cards are made on a thread of their own: a draw that needs
    // a new card orders it and shows the card it has (none at first); `ready`
    // runs on that thread when the card can be drawn, and the next draw takes
    // it. Without this, cards are made inside the draw.
    void MakeCardsOffThread(std::function<void()> ready);
    // Stops that thread (before what `ready` reaches goes away).
    void StopMakingCards() { m_maker.reset(); }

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
    // Whether the card for `key` shows `view`: the same radius and minute, a
    // centre less than a hundredth of the radius away.
    static bool Covers(const CardKey& key, const MapView& view);
    bool NeedsNewCard(const MapView& view) const;
    const LandData& Land();

    const LandData* m_land;
    std::unique_ptr<CardMaker> m_maker;
    std::optional<CardKey> m_ordered;  // sent to the maker, not taken yet
    std::optional<CardKey> m_cardKey;
    std::shared_ptr<const EmfPicture> m_card;
    std::unique_ptr<Layer> m_layer;
    std::optional<MapView> m_drawn;
    int m_cardsMade = 0;
};

}  // namespace orvalen
