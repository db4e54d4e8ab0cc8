"""Voice lines: espeak-ng speaks the text, sox trims, brightens and normalises, lame encodes.

All lines use one voice. A line that comes out longer than `max_seconds` is spoken again a
little faster (10 words per minute at a time, up to `max_speed`); only if it still does not
fit is it time-stretched, which keeps the pitch.
"""
from pathlib import Path

import sox_tools as tools

SPEED_STEP = 10
# Trimming: silence is anything under this level for at least this long.
SILENCE = ["0.01", "-50d"]


def speak(text, voice, speed, out):
    tools.run(["espeak-ng", "-v", voice["voice"], "-p", voice["pitch"], "-s", speed,
               "-a", voice["amplitude"], "-w", out, "--", text])


def shape(raw, out, voice, rate, extra=""):
    """Trim the silence around the words, clean up, keep a short lead-in and tail."""
    trim = "silence 1 %s %s reverse silence 1 %s %s reverse" % (tuple(SILENCE) * 2)
    chain = "%s gain %g %s %s fade t 0.003 reverse fade t 0.02 reverse pad %g %g" % (
        trim, tools.HEADROOM_DB, voice.get("cleanup", ""), extra, voice["lead_in"],
        voice["tail"])
    tools.process(raw, out, chain, rate=rate)
    return tools.samples(out) / float(rate)


def build(name, text, voice, rate, ceiling_db, work, out):
    """Render one line into `out` (an .mp3). Returns the spoken length in seconds."""
    work = Path(work)
    raw, shaped = work / "raw.wav", work / "shaped.wav"
    limit = float(voice["max_seconds"])
    speed = int(voice["speed"])
    while True:
        speak(text, voice, speed, raw)
        seconds = shape(raw, shaped, voice, rate)
        if seconds <= limit or speed >= int(voice["max_speed"]):
            break
        speed = min(speed + SPEED_STEP, int(voice["max_speed"]))
    if seconds > limit:
        factor = seconds / (limit - 0.01)
        seconds = shape(raw, shaped, voice, rate, extra="tempo -s %.4f" % factor)
    if seconds > limit:
        raise tools.ToolError("%s: %.2f s, longer than %.2f s" % (name, seconds, limit))
    final = work / "final.wav"
    tools.normalise(shaped, final, "loudness", voice["loudness_db"], ceiling_db, rate)
    tools.encode_mp3(final, out, voice["quality"], rate)
    return final
