#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "platform/serial_port.h"

namespace orvalen {

namespace {
// One step of niceness: below the window thread, far from idle.
constexpr int kBelowNormalStep = 1;
}  // namespace

void LowerThreadPriority() {
    // On Linux the nice value belongs to each thread; its id names it alone.
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno == 0) {
        setpriority(PRIO_PROCESS, self, nice + kBelowNormalStep);
    }
}

}  // namespace orvalen
