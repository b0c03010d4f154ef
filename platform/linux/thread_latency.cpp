#include "platform/thread_latency.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace orvalen {

namespace {
// The scheduler lets a woken thread whose slice is shorter than the running
// one's take the core at once (from Linux 6.12; earlier kernels ignore the
// request). 0.1 ms is the shortest it accepts; the default is several ms on a
// machine with many cores, which is how long a woken thread may otherwise
// wait behind a busy one.
constexpr std::uint64_t kSliceNs = 100'000;

// The kernel's sched_setattr argument (linux/sched/types.h, which clashes
// with <sched.h>): the fields up to the deadline policy's.
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
};
}  // namespace

bool RequestPromptWakeUps() {
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno != 0 || sched_getscheduler(0) != SCHED_OTHER) {
        return false;
    }
    SchedAttr attr{};
    attr.size = sizeof attr;
    attr.policy = SCHED_OTHER;
    attr.nice = nice;  // kept: a slice is no priority
    attr.runtime = kSliceNs;
    return syscall(SYS_sched_setattr, 0, &attr, 0U) == 0;
}

}  // namespace orvalen
