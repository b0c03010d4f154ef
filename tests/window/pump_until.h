// Delivers what a worker thread posts to a window on the fake host until a
// condition holds or the time is up.
#pragma once

#include <chrono>

#include "platform/fake/fake_host.h"

namespace orvalen {

template <typename Done>
bool PumpUntil(FakeHost& h, Done done,
               std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        h.WaitForMessage(std::chrono::milliseconds(20));
        h.PumpMessages();
    }
    return true;
}

}  // namespace orvalen
