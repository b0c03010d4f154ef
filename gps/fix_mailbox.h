// The one-slot hand-over of fixes from the reader thread to the window thread.
#pragma once

#include <mutex>
#include <optional>

#include "gps/rmc.h"

namespace orvalen {

class FixMailbox {
  public:
    // Replaces a fix not yet taken.
    void Put(const GpsFix& fix);
    // The waiting fix, leaving the mailbox empty; nothing when it was empty.
    std::optional<GpsFix> Take();

  private:
    std::mutex m_mutex;
    std::optional<GpsFix> m_fix;
};

}  // namespace orvalen
