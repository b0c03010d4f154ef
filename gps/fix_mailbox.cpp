#include "gps/fix_mailbox.h"

namespace orvalen {

void FixMailbox::Put(const GpsFix& fix) {
    std::lock_guard lock(m_mutex);
    m_fix = fix;
}

std::optional<GpsFix> FixMailbox::Take() {
    std::lock_guard lock(m_mutex);
    std::optional<GpsFix> fix = m_fix;
    m_fix.reset();
    return fix;
}

}  // namespace orvalen
