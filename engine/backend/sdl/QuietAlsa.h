#pragma once
// ALSA, which SDL may load for sound, writes its own error lines straight to stderr when there
// is no sound card (eight of them for one failed open). This sends them to the debug log (the
// trace) instead, so a player sees only what the game itself says about sound.

namespace eng {

/// Route ALSA's error lines to the debug log, if ALSA is on the machine; call before SDL's
/// audio starts. Safe to call more than once.
void quietAlsaErrors();

}  // namespace eng
