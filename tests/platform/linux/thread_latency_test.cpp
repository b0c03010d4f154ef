#include "platform/thread_latency.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

using namespace orvalen;

namespace {

// The slice the kernel keeps for the calling thread, where it reports one.
long long ReportedSliceNs() {
    std::ifstream sched("/proc/thread-self/sched");
    for (std::string line; std::getline(sched, line);) {
        if (line.rfind("se.slice", 0) == 0) {
            return std::stoll(line.substr(line.find(':') + 1));
        }
    }
    return -1;
}

// A thread that lowered itself stays lowered: the request is no priority.
TEST(ThreadLatency, KeepsTheThreadsNiceValue) {
    std::thread([] {
        const id_t self = static_cast<id_t>(gettid());
        const int lowered = getpriority(PRIO_PROCESS, self) + 1;
        ASSERT_EQ(setpriority(PRIO_PROCESS, self, lowered), 0);
        const long long before = ReportedSliceNs();
        const bool granted = RequestPromptWakeUps();
        EXPECT_EQ(getpriority(PRIO_PROCESS, self), lowered);
        if (granted && before >= 0) {
            EXPECT_LT(ReportedSliceNs(), before);
        }
    }).join();
}

}  // namespace
