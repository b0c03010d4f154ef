// Messages posted from a worker thread, as the GPS reader posts them.
#include <gtest/gtest.h>

#include <QTest>
#include <thread>
#include <utility>

#include "probe_dialog.h"
#include "resources/templates.h"

using namespace orvalen;

namespace {

TEST(QtHostRouting, PostedMessagesFromAnotherThreadArriveInOrder) {
    constexpr unsigned kMessages = 500;
    ProbeDialog dialog(StationDialogTemplate(), [&](ProbeDialog& d, QtDialogHost& host) {
        MessageTarget& poster = host.Poster();
        std::thread reader([&] {
            for (unsigned i = 0; i < kMessages; ++i) {
                // The message number cycles through 1124, 1125 and 1126 while i counts on: i = 4
                // posts 1125 with 4, so a swapped pair shows.
                poster.Post(1124 + i % 3, i);
            }
        });
        reader.join();
        // Handles events for up to five seconds; a timeout leaves the lambda here, so the loop
        // below never indexes past the messages received.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.messages.size() == kMessages; }, 5000));
        for (unsigned i = 0; i < kMessages; ++i) {
            EXPECT_EQ(d.messages[i], std::make_pair(1124 + i % 3, std::uintptr_t{i}));
        }
    });
    dialog.Run();
}

}  // namespace
