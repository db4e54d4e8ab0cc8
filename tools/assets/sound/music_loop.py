"""The music loop: note lists rendered by sox, mixed, given reverb, folded into one seamless
loop, normalised and encoded.

Seamless loop: the loop is exactly `bars` bars long to the sample; whatever rings past its end
(note releases, reverb) is cut off and mixed back onto its start, which is what playing it
over and over would put there. The encoder's delay and padding are recorded in the LAME info
frame, and the player's decoder removes them, so the decoded file is exactly the loop
(tools/assets/sound/check.py verifies that by decoding with SDL_mixer).
"""
import math
import re
from pathlib import Path

import sound_recipe as recipe
import sox_tools as tools

NOTE = re.compile(r"^(r|[A-G][#b]?-?\d)/(1|2|4|8|16|32)(\.?)$")


def note_samples(token, tempo, rate):
    """('C5', 11025) for 'C5/8' at 120 bpm and 44.1 kHz; name 'r' is a rest."""
    m = NOTE.match(token)
    if not m:
        raise tools.ToolError("bad note %r (want NAME/VALUE, e.g. C5/8 or r/4)" % token)
    beats = 4.0 / int(m.group(2)) * (1.5 if m.group(3) else 1.0)
    exact = beats * 60.0 / tempo * rate
    if abs(exact - round(exact)) > 1e-6:
        raise tools.ToolError("note %r is not a whole number of samples at %d bpm" % (token, tempo))
    return m.group(1), int(round(exact))


def part_chain(part, tempo, rate):
    """One sox chain per note, joined with ' : ' so sox plays them one after another."""
    chains, total = [], 0
    for token in part["notes"].split():
        name, n = note_samples(token, tempo, rate)
        if name == "r":
            chains.append("synth %ds sine 440 vol 0" % n)
        else:
            chains.append(part["note"].format(d="%ds" % n, n=name))
        total += n
    return " : ".join(chains), total


def fold(src, work, loop, rate):
    """Cut `src` into pieces of `loop` samples and mix them all onto the first."""
    length = tools.samples(src)
    pieces = []
    for k in range(math.ceil(length / loop)):
        piece = Path(work) / ("fold%d.wav" % k)
        tools.process(src, piece, "trim %ds %ds" % (k * loop, min(loop, length - k * loop)))
        pieces.append(piece)
    out = Path(work) / "loop.wav"
    tools.mix(pieces, out)
    if tools.samples(out) != loop:
        raise tools.ToolError("folded loop is %d samples, want %d" % (tools.samples(out), loop))
    return out


def build(name, tune, rate, ceiling_db, work, out):
    """Render the loop into `out` (an .mp3). Returns the loop length in samples."""
    work = Path(work)
    tempo = tune["tempo"]
    loop = int(round(recipe.loop_seconds(tune) * rate))
    rendered = []
    for i, part in enumerate(tune["parts"]):
        chain, total = part_chain(part, tempo, rate)
        if total != loop:
            raise tools.ToolError("%s part %r lasts %d samples, the loop %d"
                                  % (name, part.get("name", i), total, loop))
        raw = work / ("part%d.wav" % i)
        tools.synth(raw, rate, chain)
        shaped = work / ("part%d_gain.wav" % i)
        tools.process(raw, shaped, "gain %g" % part.get("gain_db", 0))
        rendered.append(shaped)
    mixed = work / "mix.wav"
    tools.mix(rendered, mixed)
    if tune.get("post"):
        wet = work / "post.wav"
        tools.process(mixed, wet, tune["post"])
        mixed = wet
    looped = fold(mixed, work, loop, rate)
    final = work / "final.wav"
    tools.normalise(looped, final, "rms", tune["loudness_db"], ceiling_db, rate)
    tools.encode_mp3(final, out, tune["quality"], rate)
    return final
