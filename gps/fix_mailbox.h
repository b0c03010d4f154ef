// One-slot hand-overs from the reader thread to the window thread: the
// newest value waits, replacing one not yet taken.
#pragma once

#include <mutex>
#include <optional>

#include "gps/heading_sentences.h"
#include "gps/rmc.h"

namespace orvalen {

template <class Value>
class LatestMailbox {
  public:
    // Replaces a value not yet taken; true when the mailbox was empty, so that
    // one message stands for any number of values put before it is handled.
    bool Put(const Value& value) {
        std::lock_guard lock(m_mutex);
        const bool wasEmpty = !m_value.has_value();
        m_value = value;
        return wasEmpty;
    }
    // The waiting value, leaving the mailbox empty; nothing when it was empty.
    std::optional<Value> Take() {
        std::lock_guard lock(m_mutex);
        std::optional<Value> value = m_value;
        m_value.reset();
        return value;
    }

  private:
    std::mutex m_mutex;
    std::optional<Value> m_value;
};

using FixMailbox = LatestMailbox<GpsFix>;
using HeadingMailbox = LatestMailbox<HeadingReading>;

}  // namespace orvalen
