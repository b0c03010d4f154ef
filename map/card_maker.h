// Makes map cards on a thread of its own, so that a station that moved or a
// new minute's night never holds the window: the land projected, the night,
// the picture made and read, and played into a layer the window created.
// The newest order wins; one finished card waits to be taken.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "astro/sky.h"
#include "compass/emf.h"
#include "map/land.h"
#include "platform/painter.h"

namespace orvalen {

class EmfPicture;

// What a card is made for.
struct CardKey {
    GeoPoint centre;
    double radiusKm = 0;  // as MapRadiusKm gives it
    std::optional<UtcSeconds> minute;
    bool operator==(const CardKey&) const = default;
};

struct MadeCard {
    CardKey key;
    std::shared_ptr<const EmfPicture> picture;
    std::unique_ptr<Layer> layer;  // the picture played into it; null when none was given
};

// The card for `key` from `land`, played into `layer` when given.
MadeCard MakeCard(const LandData& land, const CardKey& key, std::unique_ptr<Layer> layer);

class CardMaker {
  public:
    // `ready` runs on the maker's thread each time a card waits to be taken.
    CardMaker(const LandData& land, std::function<void()> ready);
    // Stops after the card in hand and joins.
    ~CardMaker();
    CardMaker(const CardMaker&) = delete;
    CardMaker& operator=(const CardMaker&) = delete;

    // Replaces an order not yet begun.
    void Order(const CardKey& key, std::unique_ptr<Layer> layer);
    std::optional<MadeCard> Take();
    bool HasCard() const;

  private:
    void Run();

    const LandData& m_land;
    std::function<void()> m_ready;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<std::pair<CardKey, std::unique_ptr<Layer>>> m_order;
    std::optional<MadeCard> m_made;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace orvalen
