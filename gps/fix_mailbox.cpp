/*
 * Put and Take each hold the mutex throughout, so a Put racing a Take finds the slot either full
 * or emptied.
 */
#include "gps/fix_mailbox.h"

namespace orvalen {

bool FixMailbox::Put(const GpsFix& fix) {
    std::lock_guard lock(m_mutex);
    const bool wasEmpty = !m_fix.has_value();
    m_fix = fix;
    return wasEmpty;
}

std::optional<GpsFix> FixMailbox::Take() {
    std::lock_guard lock(m_mutex);
    std::optional<GpsFix> fix = m_fix;
    m_fix.reset();
    return fix;
}

}  // namespace orvalen
