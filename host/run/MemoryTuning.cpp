#include "host/run/MemoryTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace host {

void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    constexpr int kThresholdBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kThresholdBytes);  // a fixed value also stops glibc moving it
#endif
}

}  // namespace host
