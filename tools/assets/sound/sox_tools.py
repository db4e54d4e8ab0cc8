"""Running the sound tools (sox, espeak-ng, lame).

Every call is checked: a tool that fails, or a sox run that clips, stops the build with the
command line in the message, so a broken recipe never leaves a half-written file behind.
"""
import array
import os
import shlex
import shutil
import subprocess
from pathlib import Path

import levels

# Intermediate files are 32-bit float so that layers and gains never clip between stages.
FLOAT_WAV = ["-e", "floating-point", "-b", "32"]
# -R: repeatable (noise and pluck generators seeded the same way on every run).
# -D: no dither, so silence stays digital silence and the bytes do not depend on it.
SOX = ["sox", "-R", "-D"]
# sox filters work in fixed point: a full-scale signal that a filter lifts clips. Chains that
# filter a whole file start with this much headroom (normalise() restores the level).
HEADROOM_DB = -6


class ToolError(RuntimeError):
    pass


def require(*names):
    """Stop with one clear message naming every missing tool."""
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise ToolError("missing tools: %s (install them with scripts/install-deps --assets)"
                        % ", ".join(missing))


def run(args):
    """Run a command; return its stderr. Fails on a non-zero exit or on clipping."""
    args = [str(a) for a in args]
    proc = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        raise ToolError("%s failed (%d): %s" % (shlex.join(args), proc.returncode,
                                                proc.stderr.strip()))
    if args[0] == "sox" and "clipped" in proc.stderr:
        raise ToolError("%s clipped (give the chain headroom, e.g. 'gain -6' before a filter): %s"
                        % (shlex.join(args), proc.stderr.strip()))
    return proc.stderr


def synth(out, rate, chain):
    """Render a sox effect chain (a string; ' : ' separates chains played one after another)
    from silence into a mono float WAV."""
    fmt = ["-r", rate, "-c", "1"]  # before -n as well: silence is 48 kHz stereo otherwise
    run(SOX + fmt + ["-n"] + fmt + FLOAT_WAV + [out] + shlex.split(chain))


def process(src, out, chain, rate=None):
    """Run a sox effect chain over a file."""
    fmt = ["-r", rate] if rate else []
    run(SOX + [src] + fmt + ["-c", "1"] + FLOAT_WAV + [out] + shlex.split(chain))


def mix(sources, out):
    """Mix files, each starting at 0 (shorter ones padded with silence), each scaled by 1/n:
    sox mixes in fixed point, and normalise() sets the final level anyway."""
    sources = list(sources)
    if len(sources) == 1:
        shutil.copyfile(sources[0], out)
        return
    args = SOX + ["-m"]
    for s in sources:
        args += ["-v", "%.6f" % (1.0 / len(sources)), s]
    run(args + FLOAT_WAV + [out])


def samples(path):
    """Length in samples (per channel) as sox's header reading says."""
    proc = subprocess.run(["soxi", "-s", str(path)], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)
    if proc.returncode != 0:
        raise ToolError("soxi -s %s failed: %s" % (path, proc.stderr.strip()))
    return int(proc.stdout.strip())


def read_float(path):
    """The samples of a mono file as floats in -1..1."""
    proc = subprocess.run(SOX + [str(path), "-t", "f32", "-c", "1", "-"],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        raise ToolError("cannot read %s: %s" % (path, proc.stderr.decode().strip()))
    pcm = array.array("f")
    pcm.frombytes(proc.stdout)
    return pcm


def normalise(src, out, measure, target_db, ceiling_db, rate):
    """Scale so that the level (measure "loudness": the loudest 50 ms; "rms": the whole file)
    is target_db, but never let the peak pass ceiling_db. Writes 16-bit PCM, the encoder's
    input. Returns the gain applied in dB."""
    pcm = read_float(src)
    top = levels.peak(pcm)
    if top == 0:
        raise ToolError("%s is silent" % src)
    level = levels.peak_window_rms(pcm, rate) if measure == "loudness" else levels.rms(pcm)
    gain = min(target_db - levels.db(level), ceiling_db - levels.db(top))
    run(SOX + [src, "-b", "16", "-e", "signed-integer", out, "gain", "%.3f" % gain])
    return gain


def encode_mp3(wav, mp3, quality, rate):
    """Variable-bitrate mono MP3 at the given sample rate (lame -V quality, 0 best .. 9).

    Gapless playback depends on the LAME info frame, which records the encoder delay and the
    padding so that the decoder (libmpg123 in SDL_mixer) drops them. lame writes that frame
    only when the first frame is big enough: with constant bitrates under 56 kbit/s at
    44.1 kHz mono it silently leaves it out, and the decoded file grows by ~50 ms of silence.
    VBR always writes it. The sample rate is forced because lame would otherwise lower it
    for small bitrates, and the mixer's resampling of a decoded chunk loses its last samples."""
    mp3 = Path(mp3)
    mp3.parent.mkdir(parents=True, exist_ok=True)
    partial = mp3.with_name(mp3.name + ".partial")
    try:
        run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-q", "2", "-V", quality,
             "--resample", "%g" % (rate / 1000.0), wav, partial])
        os.replace(partial, mp3)
    finally:
        partial.unlink(missing_ok=True)
