// A thread moved off its maker's processor, through the thread's affinity.
#include "threading/spare_processor.h"

#include <pthread.h>
#include <sched.h>

namespace threading {

void KeepOffThisProcessor(std::thread& thread) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    CPU_CLR(here, &allowed);
    if (CPU_COUNT(&allowed) > 0) pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
}

}  // namespace threading
