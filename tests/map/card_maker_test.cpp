// Cards made off the drawing thread: a draw that needs a new card orders it
// and goes on with the card it has; the next draw after the maker's signal
// shows the new one.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "map/map_compass.h"
#include "platform/fake/recording_painter.h"

namespace orvalen {
namespace {

class Signal {
  public:
    void Raise() {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    bool WaitFor(int count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_count >= count; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

std::size_t LayersDrawn(const PaintLog& log) {
    return log.All<PaintLog::LayerDrawn>().size();
}

TEST(CardMaker, ADrawOrdersTheCardAndTheNextOneShowsIt) {
    Signal ready;
    MapCompass compass;
    compass.MakeCardsOffThread([&] { ready.Raise(); });
    const MapView paris{{48.6, 2}, kAntipodeKm, 0, MapTarget{9000, 40}, UtcSeconds{1830600000}};
    PaintLog log;
    RecordingPainter painter({300, 300}, log);
    compass.Draw(painter, paris);
    EXPECT_EQ(LayersDrawn(log), 0u);  // nothing to show yet, and nothing waited for
    ASSERT_TRUE(ready.WaitFor(1));
    EXPECT_TRUE(compass.Differs(paris));
    compass.Draw(painter, paris);
    ASSERT_EQ(LayersDrawn(log), 1u);
    EXPECT_FALSE(log.All<PaintLog::LayerDrawn>().back().content->entries.empty());
    EXPECT_EQ(compass.CardsMade(), 1);
    EXPECT_FALSE(compass.Differs(paris));

    // A station that moved far: the old card is shown until the new one is made.
    MapView moved = paris;
    moved.centre = {40, 20};
    EXPECT_TRUE(compass.Differs(moved));
    compass.Draw(painter, moved);
    EXPECT_EQ(LayersDrawn(log), 2u);
    EXPECT_EQ(compass.CardsMade(), 1);
    // Ordered once, however often it is drawn meanwhile.
    compass.Draw(painter, moved);
    ASSERT_TRUE(ready.WaitFor(2));
    compass.Draw(painter, moved);
    EXPECT_EQ(compass.CardsMade(), 2);
}

}  // namespace
}  // namespace orvalen
