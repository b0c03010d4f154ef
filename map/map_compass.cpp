/*
 * Keeps the last made card, its rendering at one size and the last drawn view, so that a draw with
 * nothing new is a single layer copy. Draw settles which card to show, renders it into a layer
 * when none of the right size is held, then places that layer turned by the heading. With a maker,
 * cards arrive through Take and are requested through Order; without one they are made inside
 * Draw. Differs reads the same state without changing it, so a caller can ask it before drawing.
 */
#include "map/map_compass.h"

#include <cmath>
#include <numbers>

#include "compass/emf_picture.h"

namespace orvalen {

namespace {

// The station may wander this share of the radius before the card follows.
constexpr double kRecentreShare = 0.01;

}  // namespace

MapCompass::MapCompass(const LandData* land) : m_land(land) {}

MapCompass::~MapCompass() = default;

const LandData& MapCompass::Land() {
    if (m_land == nullptr) {
        m_land = &LandData::Builtin();
    }
    return *m_land;
}

void MapCompass::MakeCardsOffThread(std::function<void()> ready) {
    m_maker = std::make_unique<CardMaker>(Land(), std::move(ready));
}

bool MapCompass::Covers(const CardKey& key, const MapView& view) {
    const double radius = MapRadiusKm(view.radiusKm);
    if (radius != key.radiusKm || view.greyLineMinute != key.minute) {
        return false;
    }
    // Distance is measured from the card's own centre, not the last drawn one, so small steps add
    // up: a card of 2000 km radius holds until the station is more than 20 km away.
    const PlanePoint moved = AzimuthalEquidistant(key.centre).Forward(view.centre);
    return std::hypot(moved.x, moved.y) <= radius * kRecentreShare;
}

bool MapCompass::NeedsNewCard(const MapView& view) const {
    return !m_card || !m_cardKey || !Covers(*m_cardKey, view);
}

bool MapCompass::Differs(const MapView& view) const {
    if (!m_drawn || (m_maker && m_maker->HasCard())) {
        return true;
    }
    // A card on order shows nothing new until it is made.
    if (NeedsNewCard(view) && !(m_ordered && Covers(*m_ordered, view))) {
        return true;
    }
    // A centre that moved within the card's tolerance shows nothing new by
    // itself; the correspondent's distance and azimuth show the move.
    MapView same = view;
    same.centre = m_drawn->centre;
    return !(same == *m_drawn);
}

void MapCompass::Draw(Painter& painter, const MapView& view) {
    const PixelSize size = painter.Size();
    Draw(painter, view, PixelRect{0, 0, size.cx, size.cy});
}

void MapCompass::Draw(Painter& painter, const MapView& view, const PixelRect& area) {
    const PixelSize size{area.right - area.left, area.bottom - area.top};
    if (m_maker) {
        // Taken before the need is judged, so that a card that has just arrived is not ordered
        // again.
        if (std::optional<MadeCard> made = m_maker->Take()) {
            m_cardKey = made->key;
            m_card = made->picture;
            m_layer = std::move(made->layer);
            ++m_cardsMade;
            // An older card leaves the newer order pending.
            if (m_ordered == made->key) {
                m_ordered.reset();
            }
        }
        if (NeedsNewCard(view) && !(m_ordered && Covers(*m_ordered, view))) {
            m_ordered = CardKey{view.centre, MapRadiusKm(view.radiusKm), view.greyLineMinute};
            m_maker->Order(*m_ordered, painter.CreateLayer(size));
        }
    } else if (NeedsNewCard(view)) {
        const CardKey key{view.centre, MapRadiusKm(view.radiusKm), view.greyLineMinute};
        MadeCard made = MakeCard(Land(), key, nullptr);
        m_cardKey = key;
        m_card = made.picture;
        // The check below compares only sizes, so an old layer of the same size would go on
        // showing the previous card.
        m_layer.reset();
        ++m_cardsMade;
    }
    if (m_card && (!m_layer || m_layer->Size() != size)) {
        m_layer = painter.CreateLayer(size);
        if (m_layer) {
            PlayEnhMetaFile(m_layer->Paint(), *m_card, TargetRect{0, 0, size.cx, size.cy});
        }
    }
    if (m_layer) {
        if (view.headingDeg == 0) {
            painter.DrawLayer(*m_layer, area.left, area.top);
        } else {
            // Turned about the centre on the unstretched card, then stretched
            // onto the surface as the card is.
            const double h = view.headingDeg * std::numbers::pi / 180;
            // At heading 90 on a 200 by 100 area, xEdge is (0, -100) and yEdge (200, 0), with the
            // origin at the bottom left corner: the card's east edge lies along the top.
            const double w = size.cx, ht = size.cy;
            const PointD xEdge{w * std::cos(h), -ht * std::sin(h)};
            const PointD yEdge{w * std::sin(h), ht * std::cos(h)};
            const PointD origin{area.left + w / 2 - (xEdge.x + yEdge.x) / 2,
                                area.top + ht / 2 - (xEdge.y + yEdge.y) / 2};
            painter.DrawLayerTransformed(*m_layer, origin, xEdge, yEdge);
        }
    }
    m_drawn = view;
}

void MapCompass::DrawTarget(Painter& painter, const MapView& view) const {
    if (view.target) {
        DrawMapTarget(painter, painter.Size(), *view.target, view.radiusKm, view.headingDeg);
    }
}

}  // namespace orvalen
