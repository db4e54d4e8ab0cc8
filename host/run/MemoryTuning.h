#pragma once
// How the process's allocator treats the game's large blocks (decoded images, frames read back).

namespace host {

/// Serve blocks of 256 KB and more straight from the system and hand them back when freed.
/// By default glibc raises that threshold after the first large free and keeps later ones in
/// its heap, so a scene change leaves the last scene's pixels counted in the process's memory.
void returnLargeBlocksToTheSystem();

}  // namespace host
