#pragma once
// Memory the process has freed but still holds: glibc keeps freed blocks smaller than its mmap
// threshold inside its heap, resident, until something takes their place. After a scene's
// images go, those holes are megabytes that the next scene's images may not fit into.

#include <cstddef>

namespace eng {

/// Hand the allocator's whole free pages back to the system now (glibc); nothing elsewhere.
void returnFreedMemory();

/// Blocks of kSeparateBlockBytes and more allocated while one of these lives come straight
/// from the system and go back to it when freed, so an image that lives as long as its scene
/// leaves no resident hole behind it; but only when the heap has no free room that fits them:
/// glibc looks at its threshold only when the heap would have to grow, and a hole or the
/// heap's free top that fits is used first (those pages are resident already). Outside, every
/// block comes from the heap, so the blocks a frame allocates and frees again (SDL's temporary
/// surfaces) keep reusing the same pages.
/// Main thread only (it sets the allocator's process-wide threshold); nests. glibc only.
class SeparateLargeBlocks {
public:
    SeparateLargeBlocks();
    ~SeparateLargeBlocks();
    SeparateLargeBlocks(const SeparateLargeBlocks&) = delete;
    SeparateLargeBlocks& operator=(const SeparateLargeBlocks&) = delete;
};

/// The smallest block a SeparateLargeBlocks scope takes straight from the system: 128 KB.
inline constexpr size_t kSeparateBlockBytes = 128 * 1024;

}  // namespace eng
