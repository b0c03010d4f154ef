// The one-slot hand-over of fixes from the reader thread to the window thread.
#pragma once

#include <mutex>
#include <optional>

#include "gps/rmc.h"

namespace orvalen {

class FixMailbox {
  public:
    // Replaces a fix not yet taken; true when the mailbox was empty, so that
    // one message stands for any number of fixes put before it is handled.
    bool Put(const GpsFix& fix);
    // The waiting fix, leaving the mailbox empty; nothing when it was empty.
    std::optional<GpsFix> Take();

  private:
    std::mutex m_mutex;
    std::optional<GpsFix> m_fix;
};

}  // namespace orvalen
