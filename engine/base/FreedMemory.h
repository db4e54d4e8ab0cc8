#pragma once
// Memory the process has freed but still holds: glibc keeps freed blocks smaller than its mmap
// threshold inside its heap, resident, until something takes their place. After a scene's
// images go, those holes are megabytes that the next scene's images may not fit into.

namespace eng {

/// Hand the allocator's whole free pages back to the system now (glibc); nothing elsewhere.
void returnFreedMemory();

}  // namespace eng
