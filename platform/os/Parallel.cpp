#include "platform/os/Parallel.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

size_t WorkerCount() {
    const size_t machine = std::max(1u, std::thread::hardware_concurrency());
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    // Fails only on machines with more CPUs than a cpu_set_t holds; the machine's count serves there.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::clamp<size_t>(CPU_COUNT(&allowed), 1, machine);
#endif
    return machine;
}

}  // namespace platform
