#include "engine/base/FreedMemory.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {
// Outside the scopes: blocks up to glibc's largest mmap threshold come from the heap (what its
// own sliding threshold reaches once a few images have come and gone), and the heap's top is
// handed back only past 16 MB free, so a frame's temporary surfaces never cost page faults.
constexpr size_t kHeapBlockLimit = 32u * 1024 * 1024;
constexpr size_t kTopKeptFree = 16u * 1024 * 1024;
int gSeparateDepth = 0;  // main thread only
}  // namespace

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

SeparateLargeBlocks::SeparateLargeBlocks() {
    if (gSeparateDepth++ > 0) return;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kSeparateBlockBytes));
#endif
}

SeparateLargeBlocks::~SeparateLargeBlocks() {
    if (--gSeparateDepth > 0) return;
#if defined(__GLIBC__)
    // Setting either turns glibc's sliding thresholds off, so both are set.
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTopKeptFree));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeapBlockLimit));
#endif
}

}  // namespace eng
