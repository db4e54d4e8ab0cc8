#pragma once
// SDL_mixer, loaded when audio is first opened (see engine/base/SharedLibrary.h): a run
// without sound (headless) never loads it or the decoders and sound servers it brings.
#include <SDL_mixer.h>

namespace eng {

// Every SDL_mixer function the audio backend calls, as X(name): the table's member is `name`,
// the library's symbol is `Mix_name`.
#define SALON_MIX_FUNCTIONS(X)                                                                    \
    X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadMUS) X(FreeMusic)       \
    X(LoadWAV) X(FreeChunk) X(PlayMusic) X(HaltMusic) X(PauseMusic) X(ResumeMusic) X(PausedMusic) \
    X(PlayingMusic) X(VolumeMusic) X(MusicDuration) X(PlayChannel) X(HaltChannel) X(Pause)       \
    X(Resume) X(Playing) X(Volume) X(SetPanning)

struct MixerLibrary {
#define SALON_MIX_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    SALON_MIX_FUNCTIONS(SALON_MIX_MEMBER)
#undef SALON_MIX_MEMBER
};

/// SDL_mixer's functions, loaded on the first call; null when the library cannot be loaded
/// (logged each time it is asked for).
const MixerLibrary* mixerLibrary();

}  // namespace eng
