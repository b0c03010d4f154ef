/*
 * Makes map cards on a worker thread through two one-place slots under one mutex. Order fills the
 * first and wakes Run, which empties it, calls MakeCard with the mutex released and leaves the
 * result in the second for Take. A newer order or card replaces the one still waiting in its slot.
 */
#include "map/card_maker.h"

#include <utility>

#include "compass/emf_picture.h"
#include "map/grey_line.h"
#include "map/map_card.h"

namespace orvalen {

MadeCard MakeCard(const LandData& land, const CardKey& key, std::unique_ptr<Layer> layer) {
    const ProjectedLand projected(land, key.centre, key.radiusKm);
    MapCardOptions options;
    if (key.minute) {
        options.greyLine = ProjectGreyLine(*key.minute, key.centre, key.radiusKm);
    }
    MadeCard made{key, ParseEnhMetaFile(BuildMapCard(projected, options)), std::move(layer)};
    if (made.layer && made.picture) {
        const PixelSize size = made.layer->Size();
        PlayEnhMetaFile(made.layer->Paint(), *made.picture, TargetRect{0, 0, size.cx, size.cy});
    }
    return made;
}

// m_thread is declared last in the class, so the mutex, the slots and the stop flag exist before
// Run uses them.
CardMaker::CardMaker(const LandData& land, std::function<void()> ready)
    : m_land(land), m_ready(std::move(ready)), m_thread([this] { Run(); }) {}

CardMaker::~CardMaker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void CardMaker::Order(const CardKey& key, std::unique_ptr<Layer> layer) {
    {
        std::lock_guard lock(m_mutex);
        m_order.emplace(key, std::move(layer));
    }
    m_wake.notify_all();
}

std::optional<MadeCard> CardMaker::Take() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_made, std::nullopt);
}

bool CardMaker::HasCard() const {
    std::lock_guard lock(m_mutex);
    return m_made.has_value();
}

void CardMaker::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || m_order; });
        if (m_stop) {
            return;
        }
        auto [key, layer] = std::move(*m_order);
        m_order.reset();
        lock.unlock();
        MadeCard made = MakeCard(m_land, key, std::move(layer));
        lock.lock();
        m_made = std::move(made);
        if (m_ready) {
            // Called with m_mutex held: a callback that itself called Order, Take or HasCard would
            // lock the mutex twice, so it may only pass the news on.
            m_ready();
        }
    }
}

}  // namespace orvalen
