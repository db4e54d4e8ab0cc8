#!/usr/bin/env python3
"""The window host as a player's terminal shows it, under a virtual X display: one line at the
start says where the photos and the data folder are; with no sound device one more line says
so, and none of the sound library's own lines appear; SDL_AUDIODRIVER=dummy still plays into
nothing without a word; a data folder that cannot be used ends the window with exit 2.

usage: no_sound_test.py SALON RESOURCES WORKDIR
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import fail, virtual_display  # noqa: E402

NO_SOUND = "salon: no sound device; playing without sound"


def run(salon, resources, data, env, **extra_env):
    env = dict(env, **extra_env)
    r = subprocess.run([salon, "--resources", resources, "--data-dir", data, "--no-ads", "--frames", "20"],
                       env=env, capture_output=True, text=True, timeout=120)
    return r.returncode, [line for line in r.stderr.splitlines() if line]


def main():
    salon, resources, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    photos = "salon: photos are saved in %s/gallery (the data folder, with the settings, is %s/)" % (data, data)
    with virtual_display(70, "800x1100x24") as (env, display, processes):
        # A sound card no machine has: ALSA fails to open it, loudly, unless quieted.
        code, lines = run(salon, resources, data, env, SDL_AUDIODRIVER="alsa", AUDIODEV="hw:99")
        if code != 0 or lines != [photos, NO_SOUND]:
            fail("without a sound device: exit %d, stderr:\n%s" % (code, "\n".join(lines)))

        code, lines = run(salon, resources, data, env, SDL_AUDIODRIVER="dummy")
        if code != 0 or lines != [photos]:
            fail("with SDL_AUDIODRIVER=dummy: exit %d, stderr:\n%s" % (code, "\n".join(lines)))

        blocked = os.path.join(work, "a-file")
        open(blocked, "w").close()
        code, lines = run(salon, resources, os.path.join(blocked, "data"), env, SDL_AUDIODRIVER="dummy")
        if code != 2 or not any("cannot use the data folder" in line for line in lines):
            fail("an unusable data folder: exit %d, stderr:\n%s" % (code, "\n".join(lines)))
    print("no sound test: passed")


if __name__ == "__main__":
    main()
