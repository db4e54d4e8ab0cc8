"""Sound effects: layers of sox synthesis, mixed, normalised to one loudness, encoded."""
from pathlib import Path

import sox_tools as tools


def build(name, sound, common, rate, ceiling_db, work, out):
    """Render one effect into `out` (an .mp3). `work` is a scratch folder."""
    layers = sound.get("layers", [])
    if not layers:
        raise tools.ToolError("effect %s has no layers" % name)
    work = Path(work)
    parts = []
    for i, layer in enumerate(layers):
        part = work / ("layer%d.wav" % i)
        delay = float(layer.get("at", 0.0))
        chain = layer["sox"] + (" pad %.4f" % delay if delay > 0 else "")
        tools.synth(part, rate, chain)
        parts.append(part)
    mixed = work / "mix.wav"
    tools.mix(parts, mixed)
    if sound.get("post"):
        shaped = work / "post.wav"
        tools.process(mixed, shaped, "gain %g %s" % (tools.HEADROOM_DB, sound["post"]))
        mixed = shaped
    final = work / "final.wav"
    tools.normalise(mixed, final, "loudness", common["loudness_db"], ceiling_db, rate)
    tools.encode_mp3(final, out, common["quality"], rate)
    return final
