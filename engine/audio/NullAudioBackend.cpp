/*
 * Starts silent music, clearing any pause, and always reports success.
 */
#include "engine/audio/NullAudioBackend.h"

namespace eng {

bool NullAudioBackend::playMusic(const std::string&, bool) {
    musicStarted_ = true;
    musicPaused_ = false;
    return true;
}

}  // namespace eng
