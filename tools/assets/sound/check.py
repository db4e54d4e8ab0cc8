#!/usr/bin/env python3
"""Check the game's sound files in resources/: each name the game plays resolves the way the
game looks it up, decodes through SDL_mixer (the game's decoder) within its length bounds,
is neither silent nor clipped, and the music loops without a gap.

    python3 tools/assets/sound/check.py [--resources DIR] [--recipe FILE] [-v]

Exit status 0 when all is well; otherwise one line per fault. Needs SDL2 and SDL_mixer
(always installed for the build); uses `soxi` as a second decoder when sox is installed.
"""
import argparse
import math
import shutil
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import levels  # noqa: E402
import mixer_decode  # noqa: E402
import sound_recipe as recipe  # noqa: E402

# Where the game looks: each search path in order, then the resource root.
SEARCH_PATHS = ["Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"]

# Every sound name the game plays, exactly as the scenes spell them.
GAME_SOUNDS = (
    ["sounds/bg.mp3", "sounds/welcome.mp3", "sounds/selection.mp3", "selection.mp3",
     "sounds/choose-girl.mp3", "sounds/choose-level.mp3",
     "sounds/Spa_start.mp3", "sounds/shampo.mp3", "sounds/shower.mp3", "sounds/oil.mp3",
     "sounds/rubbing.mp3", "sounds/completion.mp3",
     "sounds/Hair_style_start.mp3", "sounds/verygood.mp3", "sounds/amazing.mp3",
     "applyItem.mp3", "selectitem.mp3",
     "sounds/randomly_choice_is_perfect.mp3", "sounds/randomly_great_work.mp3",
     "sounds/randomly_iam_just_loving_it.mp3", "sounds/randomly_Thankyou.mp3",
     "sounds/randomly_youdone_it_well.mp3", "sounds/randomly-chioce_is Best.mp3",
     "sounds/randomly-this_is_so_cute.mp3", "sounds/randomly-thnk_u.mp3",
     "sounds/camera.mp3"]
    + ["sounds/dressup/%d.mp3" % n for n in range(5)]   # hair style: random line, n = 0..4
    + ["dress-up/ex_%d.mp3" % n for n in range(4)]      # dress-up: random cheer, n = 0..3
)

RATE = mixer_decode.FREQUENCY
MIN_SECONDS = {"voice": 0.3, "effect": 0.05}
MAX_SECONDS = {"voice": 1.5, "effect": 1.5}
FULL_SCALE = 32767.0
CLIPPED_SAMPLES = 4          # more samples than this at full scale count as clipping
SEAM_WINDOW = RATE // 20     # 50 ms each side of the loop point
SEAM_SILENCE_DB = -60        # quieter than this next to the loop point is a gap
MUSIC_UNDER_EFFECTS_DB = 8   # the music's level at least this far under the effects'
PLAYBACK_TOLERANCE = 2       # 16-bit steps between the played loop and the decoded file
MAX_TOTAL_BYTES = 1_500_000


def resolve(resources, name):
    """The file the game opens for `name`, or None."""
    for folder in SEARCH_PATHS + [""]:
        candidate = Path(resources) / folder / name
        if candidate.is_file():
            return candidate
    return None


def db_fs(x):
    return levels.db(x / FULL_SCALE)


def first_frame_header(data):
    """(sample rate, mono?, has gapless info frame?) of an MP3, or None."""
    pos = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        pos = 10 + size
    while pos + 4 <= len(data):
        if data[pos] == 0xFF and (data[pos + 1] & 0xE0) == 0xE0:
            break
        pos += 1
    else:
        return None
    version = (data[pos + 1] >> 3) & 3          # 3 = MPEG-1, 2 = MPEG-2, 0 = MPEG-2.5
    rate_index = (data[pos + 2] >> 2) & 3
    base = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
    if version not in base or rate_index == 3:
        return None
    mono = (data[pos + 3] >> 6) == 3
    head = data[pos:pos + 200]
    tagged = b"Info" in head or b"Xing" in head
    return base[version][rate_index], mono, tagged


def soxi_seconds(path):
    proc = subprocess.run(["soxi", "-D", str(path)], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        return None
    return float(proc.stdout.strip())


def check_seam(pcm):
    """Faults at the loop point: a silent gap, a jump in level, or a click."""
    faults = []
    tail = db_fs(levels.rms(pcm, len(pcm) - SEAM_WINDOW))
    head = db_fs(levels.rms(pcm, 0, SEAM_WINDOW))
    if tail < SEAM_SILENCE_DB or head < SEAM_SILENCE_DB:
        faults.append("silence at the loop point (end %.1f dB, start %.1f dB)" % (tail, head))
    steps = [abs(pcm[i + 1] - pcm[i]) for i in range(len(pcm) - SEAM_WINDOW, len(pcm) - 1)]
    steps += [abs(pcm[i + 1] - pcm[i]) for i in range(0, SEAM_WINDOW)]
    jump = abs(pcm[0] - pcm[-1])
    if steps and jump > 1.5 * max(steps) + 8:
        faults.append("click at the loop point (step %d, at most %d elsewhere)"
                      % (jump, max(steps)))
    return faults


def check(resources, recipe_path=recipe.DEFAULT_RECIPE, verbose=False, log=print,
          playback=True):
    """All faults found, as a list of strings (empty when all is well). `playback` also plays
    the music loop through the music player (~2 s)."""
    rcp = recipe.load(recipe_path)
    kinds = {recipe.output_path(resources, n).resolve(): (k, n) for k, n in recipe.names(rcp)}
    faults = []
    with_soxi = shutil.which("soxi") is not None
    heard = {"music": [], "effect": [], "voice": []}
    seen = set()
    with mixer_decode.Decoder() as decoder:
        for name in GAME_SOUNDS:
            path = resolve(resources, name)
            if path is None:
                faults.append("%s: not found under %s" % (name, resources))
                continue
            kind, built_as = kinds.get(path.resolve(), (None, None))
            if kind is None:
                faults.append("%s: %s is not made by the recipe" % (name, path))
                continue
            if path in seen:
                continue
            seen.add(path)
            faults += ["%s: %s" % (name, f) for f in check_file(
                decoder, path, kind, rcp, built_as, with_soxi, heard, verbose, log, playback)]
    if heard["music"] and heard["effect"]:
        music_db, effects_db = max(heard["music"]), min(heard["effect"])
        if music_db > effects_db - MUSIC_UNDER_EFFECTS_DB:
            faults.append("music too loud: %.1f dB against effects at %.1f dB"
                          % (music_db, effects_db))
    total = sum(p.stat().st_size for p in seen)
    if total > MAX_TOTAL_BYTES:
        faults.append("sounds take %d bytes, more than %d" % (total, MAX_TOTAL_BYTES))
    log("sound check: %d names, %d files, %d bytes, %d faults"
        % (len(GAME_SOUNDS), len(seen), total, len(faults)))
    return faults


def check_loop_playback(path, pcm):
    """Play the music twice through the music player and compare it with the decoded file
    played twice: any gap, overlap or glitch where it loops shows as a difference."""
    heard = mixer_decode.play_music(path, 2)
    first = next((i for i, s in enumerate(pcm) if s), None)
    start = next((i for i, s in enumerate(heard) if s), None)
    if first is None or start is None or start < first:
        return ["the music player plays nothing"]
    played = heard[start - first:start - first + 2 * len(pcm)]
    expected = pcm + pcm
    if len(played) < len(expected):
        return ["the music player stops %d samples early" % (len(expected) - len(played))]
    for i, (a, b) in enumerate(zip(played, expected)):
        if abs(a - b) > PLAYBACK_TOLERANCE:
            where = "at the loop point" if abs(i - len(pcm)) < SEAM_WINDOW else "%.3f s in" % (
                i / float(RATE))
            return ["looping playback differs from the file %s (%d against %d)" % (where, a, b)]
    return []


def check_file(decoder, path, kind, rcp, built_as, with_soxi, heard, verbose, log, playback):
    faults = []
    header = first_frame_header(path.read_bytes())
    if header is None:
        return ["not an MP3 stream"]
    rate, mono, tagged = header
    if rate != RATE or not mono:
        faults.append("%d Hz %s, want %d Hz mono" % (rate, "mono" if mono else "stereo", RATE))
    if not tagged:
        faults.append("no LAME info frame: the decoder cannot drop the encoder's padding")
    pcm = decoder.decode(path)
    if pcm is None or not pcm:
        return faults + ["SDL_mixer cannot decode it"]
    seconds = len(pcm) / float(RATE)
    if kind == "music":
        want = int(round(recipe.loop_seconds(rcp["music"][built_as]) * RATE))
        if len(pcm) != want:
            faults.append("decodes to %d samples, the loop is %d (%+.1f ms)"
                          % (len(pcm), want, (len(pcm) - want) * 1000.0 / RATE))
        faults += check_seam(pcm)
        if playback:
            faults += check_loop_playback(path, pcm)
        level = db_fs(levels.rms(pcm))
    else:
        if not MIN_SECONDS[kind] <= seconds < MAX_SECONDS[kind]:
            faults.append("%.3f s, want %.2f .. %.2f s"
                          % (seconds, MIN_SECONDS[kind], MAX_SECONDS[kind]))
        level = db_fs(levels.peak_window_rms(pcm, RATE))
    heard[kind].append(level)
    peak = levels.peak(pcm)
    if peak == 0:
        faults.append("silent")
    if sum(1 for s in pcm if abs(s) >= FULL_SCALE) > CLIPPED_SAMPLES:
        faults.append("clipped")
    if with_soxi:
        sox_seconds = soxi_seconds(path)
        # sox's reader keeps the encoder delay and padding: up to ~60 ms longer.
        if sox_seconds is None:
            faults.append("soxi cannot read it")
        elif not seconds - 0.01 <= sox_seconds <= seconds + 0.08:
            faults.append("soxi says %.3f s, SDL_mixer %.3f s" % (sox_seconds, seconds))
    if verbose:
        log("  %-6s %-40s %6.3f s  peak %6.1f dB  level %6.1f dB  %6d bytes"
            % (kind, built_as, seconds, db_fs(peak), level, path.stat().st_size))
    return faults


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--resources", type=Path, default=recipe.DEFAULT_RESOURCES)
    ap.add_argument("--recipe", type=Path, default=recipe.DEFAULT_RECIPE)
    ap.add_argument("-v", "--verbose", action="store_true", help="one line per file")
    args = ap.parse_args(argv)
    try:
        faults = check(args.resources, args.recipe, args.verbose)
    except mixer_decode.MixerUnavailable as e:
        print("sound check: %s" % e, file=sys.stderr)
        return 2
    for f in faults:
        print("sound check: %s" % f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
