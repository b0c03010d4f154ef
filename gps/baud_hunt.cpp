/*
 * Steps cyclically through the speeds of kOrder as Observe is told of each read, and stays for
 * good once enough sentences have checked.
 */
#include "gps/baud_hunt.h"

namespace orvalen {

BaudHunt::BaudHunt(int first) {
    for (std::size_t i = 0; i < kOrder.size(); ++i) {
        if (kOrder[i] == first) {
            m_index = i;
        }
    }
}

int BaudHunt::Observe(std::size_t bytes, std::size_t checkedSentences, Clock::time_point now) {
    if (Settled()) {
        return 0;
    }
    m_checked += static_cast<int>(checkedSentences > 2 ? 2 : checkedSentences);
    if (Settled() || bytes == 0) {
        return 0;
    }
    // Timing starts at the first bytes heard, so silence after a switch uses up none of
    // kNoiseLimit.
    if (!m_hearing) {
        m_hearing = true;
        m_firstByte = now;
        return 0;
    }
    if (now - m_firstByte < kNoiseLimit) {
        return 0;
    }
    m_index = (m_index + 1) % kOrder.size();
    m_checked = 0;
    m_hearing = false;
    return Speed();
}

}  // namespace orvalen
