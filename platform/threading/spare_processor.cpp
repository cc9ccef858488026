// A thread moved off its maker's processor, through the thread's affinity.
#include "threading/spare_processor.h"

#include <pthread.h>
#include <sched.h>

namespace threading {

void KeepOffThisProcessor(std::thread& thread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    // The maker's own set through the thread calls, beside the setting below: sched_getaffinity
    // lies in 64 kB of the C library that nothing else of a start runs, all mapped for one call.
    if (here < 0 || pthread_getaffinity_np(pthread_self(), sizeof allowed, &allowed) != 0) return;
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) > 0) pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

}  // namespace threading
