#include "platform/os/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void TuneHeapForImages() {
#if defined(__GLIBC__)
    // Fixed thresholds also stop glibc from raising them after each large free, which is what lets a
    // run's peak memory creep up picture after picture.
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace platform
