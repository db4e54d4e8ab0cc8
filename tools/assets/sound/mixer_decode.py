"""Decoding a sound file the way the game does: through SDL_mixer, at the game's output format.

The game opens the mixer at 44.1 kHz, 16-bit, stereo; Mix_LoadWAV decodes a whole file into
that format with the same MP3 decoder the music player uses, so the length seen here is the
length the player hears (encoder delay and padding already removed, or not).
"""
import array
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
from pathlib import Path

FREQUENCY = 44100
CHANNELS = 2
AUDIO_S16LSB = 0x8010
SDL_INIT_AUDIO = 0x10
DISK_MS_PER_BUFFER = "1"     # the disk driver's pace: 1 ms per 1024 frames, ~23x real time
PLAY_TIMEOUT_S = 120


class MixChunk(ctypes.Structure):
    _fields_ = [("allocated", ctypes.c_int), ("abuf", ctypes.POINTER(ctypes.c_uint8)),
                ("alen", ctypes.c_uint32), ("volume", ctypes.c_uint8)]


class MixerUnavailable(RuntimeError):
    pass


class Decoder:
    """Opens SDL's audio (the dummy driver unless one is set) for as long as it lives."""

    def __init__(self):
        os.environ.setdefault("SDL_AUDIODRIVER", "dummy")
        sdl_name = ctypes.util.find_library("SDL2-2.0") or "libSDL2-2.0.so.0"
        mix_name = ctypes.util.find_library("SDL2_mixer-2.0") or "libSDL2_mixer-2.0.so.0"
        try:
            self.sdl = ctypes.CDLL(sdl_name)
            self.mix = ctypes.CDLL(mix_name)
        except OSError as e:
            raise MixerUnavailable("SDL2/SDL_mixer not found: %s" % e)
        self.sdl.SDL_GetError.restype = ctypes.c_char_p
        self.sdl.SDL_RWFromFile.restype = ctypes.c_void_p
        self.sdl.SDL_RWFromFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self.mix.Mix_LoadWAV_RW.restype = ctypes.POINTER(MixChunk)
        self.mix.Mix_LoadWAV_RW.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_FreeChunk.argtypes = [ctypes.POINTER(MixChunk)]
        self.mix.Mix_LoadMUS.restype = ctypes.c_void_p
        self.mix.Mix_LoadMUS.argtypes = [ctypes.c_char_p]
        self.mix.Mix_PlayMusic.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.mix.Mix_FreeMusic.argtypes = [ctypes.c_void_p]
        if self.sdl.SDL_Init(SDL_INIT_AUDIO) != 0:
            raise MixerUnavailable("SDL_Init: %s" % self.sdl.SDL_GetError().decode())
        if self.mix.Mix_OpenAudio(FREQUENCY, AUDIO_S16LSB, CHANNELS, 1024) != 0:
            err = self.sdl.SDL_GetError().decode()
            self.sdl.SDL_Quit()
            raise MixerUnavailable("Mix_OpenAudio: %s" % err)

    def close(self):
        self.mix.Mix_CloseAudio()
        self.sdl.SDL_Quit()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def decode(self, path):
        """The left channel as signed 16-bit samples at 44.1 kHz; None if it does not decode."""
        rw = self.sdl.SDL_RWFromFile(str(path).encode(), b"rb")
        if not rw:
            return None
        chunk = self.mix.Mix_LoadWAV_RW(rw, 1)
        if not chunk:
            return None
        try:
            c = chunk.contents
            raw = ctypes.string_at(c.abuf, c.alen)
        finally:
            self.mix.Mix_FreeChunk(chunk)
        return left_channel(raw)


def left_channel(raw):
    pcm = array.array("h")
    pcm.frombytes(raw[: len(raw) - len(raw) % (2 * CHANNELS)])
    return pcm[0::CHANNELS]


def play_music(path, times):
    """Play `path` `times` times in all through the music player (as the game's looping music
    does) and return the left channel of everything the device received, silence included.
    Runs in a child process, since SDL picks its audio driver once per process."""
    with tempfile.TemporaryDirectory(prefix="salon-play-") as tmp:
        out = Path(tmp) / "out.raw"
        env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(out),
                   SDL_DISKAUDIODELAY=DISK_MS_PER_BUFFER)
        proc = subprocess.run([sys.executable, __file__, "--play", str(path), str(times)],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              text=True, timeout=PLAY_TIMEOUT_S)
        if proc.returncode != 0:
            raise MixerUnavailable("playing %s failed: %s" % (path, proc.stdout.strip()))
        return left_channel(out.read_bytes())


def _play(path, times):
    with Decoder() as d:
        music = d.mix.Mix_LoadMUS(str(path).encode())
        if not music:
            print("Mix_LoadMUS: %s" % d.sdl.SDL_GetError().decode())
            return 1
        d.mix.Mix_PlayMusic(music, times)
        while d.mix.Mix_PlayingMusic():
            d.sdl.SDL_Delay(2)
        d.sdl.SDL_Delay(20)     # let the last buffer reach the file
        d.mix.Mix_FreeMusic(music)
    return 0


if __name__ == "__main__" and len(sys.argv) == 4 and sys.argv[1] == "--play":
    sys.exit(_play(sys.argv[2], int(sys.argv[3])))
