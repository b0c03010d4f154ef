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

bool MapCompass::NeedsNewCard(const MapView& view) const {
    if (!m_projected || !m_card) {
        return true;
    }
    const double radius = MapRadiusKm(view.radiusKm);
    if (radius != m_projected->RadiusKm() || view.greyLineMinute != m_cardMinute) {
        return true;
    }
    const PlanePoint moved = AzimuthalEquidistant(m_projected->Centre()).Forward(view.centre);
    return std::hypot(moved.x, moved.y) > radius * kRecentreShare;
}

bool MapCompass::Differs(const MapView& view) const {
    if (!m_drawn || NeedsNewCard(view)) {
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
    if (NeedsNewCard(view)) {
        if (m_land == nullptr) {
            m_land = &LandData::Builtin();
        }
        m_projected.emplace(*m_land, view.centre, view.radiusKm);
        MapCardOptions options;
        if (view.greyLineMinute) {
            options.greyLine = ProjectGreyLine(*view.greyLineMinute, view.centre, view.radiusKm);
        }
        m_card = ParseEnhMetaFile(BuildMapCard(*m_projected, options));
        m_cardMinute = view.greyLineMinute;
        m_layer.reset();
        ++m_cardsMade;
    }
    const PixelSize size{area.right - area.left, area.bottom - area.top};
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
