// Finding a receiver's serial speed: the reader listens at one speed after
// another until it sees sentences that check.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace orvalen {

class BaudHunt {
  public:
    using Clock = std::chrono::steady_clock;
    // The common speeds first: the NMEA default, then what many modules ship at.
    static constexpr std::array<int, 6> kOrder = {4800, 9600, 38400, 115200, 19200, 57600};
    // Sentences that check, at one speed, before the reader stays there.
    static constexpr int kSentencesToStay = 2;
    // Time with bytes coming in but no sentence that checks before moving on.
    static constexpr std::chrono::milliseconds kNoiseLimit{2000};

    // Starts at `first` (one of kOrder; anything else starts at the first).
    explicit BaudHunt(int first = kOrder[0]);

    int Speed() const { return kOrder[m_index]; }
    bool Settled() const { return m_checked >= kSentencesToStay; }

    // What one read brought: its byte count and how many sentences with a
    // correct checksum it completed. Returns the speed to switch to when the
    // bytes say this one is wrong, else 0. A silent port is no wrong speed.
    int Observe(std::size_t bytes, std::size_t checkedSentences, Clock::time_point now);

  private:
    std::size_t m_index = 0;
    int m_checked = 0;
    bool m_hearing = false;  // bytes have come at this speed
    Clock::time_point m_firstByte;
};

}  // namespace orvalen
