// A thread kept off its maker's processor may run on every other one the process may use.
#include "threading/spare_processor.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>

namespace threading {
namespace {

TEST(KeepOffThisProcessor, LeavesEveryOtherProcessorAllowed) {
    cpu_set_t process;
    ASSERT_EQ(sched_getaffinity(0, sizeof process, &process), 0);
    std::mutex mutex;
    std::condition_variable moved;
    bool done = false;
    std::thread thread([&] {
        std::unique_lock<std::mutex> lock(mutex);
        moved.wait(lock, [&] { return done; });
    });
    KeepOffThisProcessor(thread);
    cpu_set_t allowed;
    ASSERT_EQ(pthread_getaffinity_np(thread.native_handle(), sizeof allowed, &allowed), 0);
    {
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    moved.notify_all();
    thread.join();

    if (CPU_COUNT(&process) < 2) GTEST_SKIP() << "one processor: nowhere else to go";
    // The maker may have moved since: which one was left out is the scheduler's.
    EXPECT_EQ(CPU_COUNT(&allowed), CPU_COUNT(&process) - 1);
    cpu_set_t within;
    CPU_AND(&within, &allowed, &process);
    EXPECT_TRUE(CPU_EQUAL(&within, &allowed)) << "only processors the process may use";
}

}  // namespace
}  // namespace threading
