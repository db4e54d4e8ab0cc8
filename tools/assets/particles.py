"""Particle textures (white or pale, so the particle colours tint them) and the writer of
particle files (docs/formats.md, an XML property list, version 1)."""

import math

from svg import Svg, circle, ellipse, path, poly, styled, star_points, heart_d, col, line

TEX = 64


def _tex(draw):
    s = Svg(TEX, TEX)
    draw(s, TEX / 2, TEX / 2, TEX / 2 - 4)
    return s


def star(s, x, y, r):
    s.add(styled(poly(star_points(x, y, r, r * 0.45)), fill="#FFFFFF"))


def glint(s, x, y, r):
    d = (f"M{x},{y - r} Q{x + r * 0.12},{y - r * 0.12} {x + r},{y} Q{x + r * 0.12},{y + r * 0.12} {x},{y + r} "
         f"Q{x - r * 0.12},{y + r * 0.12} {x - r},{y} Q{x - r * 0.12},{y - r * 0.12} {x},{y - r} Z")
    s.add(f'<path d="{d}" fill="#FFFFFF"/>')
    s.add(styled(circle(x, y, r * 0.22), fill="#FFFFFF"))


def heart(s, x, y, r):
    s.add(f'<path d="{heart_d(x, y + r * 0.05, r * 0.78)}" fill="#FFFFFF"/>')


def bubble(s, x, y, r):
    s.add(styled(circle(x, y, r - 2), fill="#FFFFFF", opacity=0.25, stroke="#FFFFFF", stroke_width=4))
    s.add(styled(ellipse(x - r * 0.35, y - r * 0.35, r * 0.22, r * 0.14), fill="#FFFFFF"))


def drop(s, x, y, r):
    s.add(f'<path d="M{x},{y - r} C{x + r * 0.6},{y - r * 0.1} {x + r * 0.6},{y + r * 0.6} {x},{y + r * 0.6} '
          f'C{x - r * 0.6},{y + r * 0.6} {x - r * 0.6},{y - r * 0.1} {x},{y - r} Z" fill="#FFFFFF"/>')


def puff(s, x, y, r):
    for dx, dy, rr in ((0, 0, 0.55), (-0.35, 0.1, 0.4), (0.35, 0.12, 0.4), (0, -0.25, 0.4)):
        s.add(styled(circle(x + dx * r, y + dy * r, rr * r), fill="#FFFFFF", opacity=0.55))


def cloud(s, x, y, r):
    for dx, dy, rr in ((-0.4, 0.15, 0.38), (0.05, -0.1, 0.5), (0.45, 0.15, 0.36), (0, 0.25, 0.4)):
        s.add(styled(circle(x + dx * r, y + dy * r, rr * r), fill="#FFFFFF", opacity=0.8))


def snip(s, x, y, r):
    """A few cut hairs: short curved strands."""
    for dx, dy, bend in ((-0.45, -0.2, 0.35), (0, 0.1, -0.3), (0.45, -0.1, 0.3)):
        x0, y0 = x + dx * r, y + dy * r - r * 0.7
        s.add(f'<path d="M{x0:.1f},{y0:.1f} q{bend * r:.1f},{r * 0.7:.1f} 0,{r * 1.4:.1f}" fill="none" '
              f'stroke="#FFFFFF" stroke-width="{r * 0.2:.1f}" stroke-linecap="round"/>')


def dot(s, x, y, r):
    s.add(styled(circle(x, y, r * 0.9), fill="#FFFFFF"))


TEXTURES = {"star": star, "glint": glint, "heart": heart, "bubble": bubble, "drop": drop,
            "puff": puff, "cloud": cloud, "snip": snip, "dot": dot}


def texture(name):
    return _tex(TEXTURES[name])


# --- particle files ---------------------------------------------------------------------------

ORDER = ["version", "texture", "blend", "total", "emissionRate", "duration", "life", "lifeVariance",
         "speed", "speedVariance", "angle", "angleVariance", "gravity", "positionVariance",
         "startSize", "startSizeVariance", "endSize", "endSizeVariance", "startColor",
         "startColorVariance", "endColor", "endColorVariance"]
ARRAYS = {"gravity": 2, "positionVariance": 2, "startColor": 4, "startColorVariance": 4,
          "endColor": 4, "endColorVariance": 4}
INTS = {"version", "total"}
STRINGS = {"texture", "blend"}


def _num(v):
    s = ("%.3f" % v).rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"


def plist(values):
    """Particle file text from a dict of the documented keys (unknown keys are an error)."""
    values = dict(values)
    values.setdefault("version", 1)
    for k in values:
        if k not in ORDER:
            raise ValueError(f"unknown particle key {k!r}")
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for k in ORDER:
        if k not in values:
            continue
        v = values[k]
        if k in STRINGS:
            val = f"<string>{v}</string>"
        elif k in INTS:
            val = f"<integer>{int(v)}</integer>"
        elif k in ARRAYS:
            if len(v) != ARRAYS[k]:
                raise ValueError(f"{k}: expected {ARRAYS[k]} numbers")
            val = "<array>" + "".join(f"<real>{_num(x)}</real>" for x in v) + "</array>"
        else:
            val = f"<real>{_num(v)}</real>"
        out.append(f"  <key>{k}</key> {val}")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def rgba(name, a=1.0):
    c = col(name)
    return [int(c[1:3], 16) / 255, int(c[3:5], 16) / 255, int(c[5:7], 16) / 255, a]


def T(name):
    return f"particles/{name}.png"


# Every particle file the scenes name. Bursts that the game only resets have a finite
# duration; trails that follow a finger or a flying item emit until stopped (-1).
FILES = {
    "playHeart": dict(texture=T("heart"), total=60, emissionRate=40, duration=-1, life=0.9,
                      lifeVariance=0.3, speed=60, speedVariance=30, angle=90, angleVariance=60,
                      gravity=[0, -60], positionVariance=[6, 6], startSize=30, startSizeVariance=8,
                      endSize=10, startColor=rgba("rose"), startColorVariance=[0.05, 0.15, 0.1, 0],
                      endColor=rgba("blush", 0)),
    "click_1": dict(texture=T("star"), blend="additive", total=24, emissionRate=240, duration=0.1,
                    life=0.45, lifeVariance=0.1, speed=150, speedVariance=40, angle=90,
                    angleVariance=180, gravity=[0, -200], positionVariance=[4, 4], startSize=26,
                    startSizeVariance=6, endSize=6, startColor=rgba("butter"),
                    startColorVariance=[0, 0.1, 0.2, 0], endColor=rgba("rose", 0)),
    "click": dict(texture=T("glint"), blend="additive", total=20, emissionRate=200, duration=0.1,
                  life=0.45, lifeVariance=0.1, speed=160, speedVariance=40, angle=90, angleVariance=180,
                  positionVariance=[4, 4], startSize=28, startSizeVariance=6, endSize=4,
                  startColor=rgba("white"), endColor=rgba("lilac", 0)),
    "bubbleOnStart1": dict(texture=T("bubble"), total=60, emissionRate=60, duration=1.0, life=1.8,
                           lifeVariance=0.4, speed=110, speedVariance=40, angle=270, angleVariance=60,
                           gravity=[0, 20], positionVariance=[260, 20], startSize=40,
                           startSizeVariance=18, endSize=54, startColor=rgba("white", 0.95),
                           startColorVariance=[0, 0.05, 0, 0], endColor=rgba("sky", 0)),
    "dryerComplete": dict(texture=T("star"), blend="additive", total=70, emissionRate=350,
                          duration=0.2, life=1.1, lifeVariance=0.2, speed=250, speedVariance=60,
                          angle=90, angleVariance=60, gravity=[0, -260], positionVariance=[160, 10],
                          startSize=34, startSizeVariance=10, endSize=8, startColor=rgba("butter"),
                          startColorVariance=[0, 0.2, 0.3, 0], endColor=rgba("rose", 0)),
    "bubble": dict(texture=T("bubble"), total=30, emissionRate=40, duration=0.4, life=1.0,
                   lifeVariance=0.3, speed=50, speedVariance=30, angle=90, angleVariance=60,
                   gravity=[0, 30], positionVariance=[50, 30], startSize=26, startSizeVariance=12,
                   endSize=36, startColor=rgba("white", 0.95), endColor=rgba("sky", 0)),
    "moveParticle": dict(texture=T("glint"), blend="additive", total=80, emissionRate=90,
                         duration=-1, life=0.6, lifeVariance=0.2, speed=30, speedVariance=20,
                         angle=90, angleVariance=180, positionVariance=[8, 8], startSize=26,
                         startSizeVariance=8, endSize=4, startColor=rgba("white"),
                         startColorVariance=[0, 0.1, 0.1, 0], endColor=rgba("lilac", 0)),
    "endScene": dict(texture=T("glint"), blend="additive", total=50, emissionRate=120, duration=0.5,
                     life=0.8, lifeVariance=0.25, speed=110, speedVariance=40, angle=90,
                     angleVariance=180, positionVariance=[60, 60], startSize=34, startSizeVariance=10,
                     endSize=6, startColor=rgba("butter"), startColorVariance=[0, 0.1, 0.2, 0],
                     endColor=rgba("white", 0)),
    "dressSparkle": dict(texture=T("star"), blend="additive", total=40, emissionRate=100,
                         duration=0.5, life=0.7, lifeVariance=0.2, speed=90, speedVariance=30,
                         angle=90, angleVariance=180, positionVariance=[30, 30], startSize=28,
                         startSizeVariance=8, endSize=6, startColor=rgba("white"),
                         startColorVariance=[0, 0.15, 0.1, 0], endColor=rgba("rose", 0)),
    "complition": dict(texture=T("heart"), total=60, emissionRate=300, duration=0.2, life=1.6,
                       lifeVariance=0.4, speed=320, speedVariance=100, angle=90, angleVariance=60,
                       gravity=[0, -320], positionVariance=[40, 10], startSize=36,
                       startSizeVariance=12, endSize=20, startColor=rgba("rose"),
                       startColorVariance=[0.05, 0.2, 0.15, 0], endColor=rgba("blush", 0)),
    "explosion_0": dict(texture=T("star"), blend="additive", total=80, emissionRate=800,
                        duration=0.1, life=1.0, lifeVariance=0.3, speed=380, speedVariance=120,
                        angle=90, angleVariance=180, gravity=[0, -200], positionVariance=[10, 10],
                        startSize=36, startSizeVariance=10, endSize=8, startColor=rgba("butter"),
                        startColorVariance=[0, 0.2, 0.3, 0], endColor=rgba("lilac", 0)),
}

# Extra systems for scene files (tools working): water from the shower, dryer air,
# straightener steam, the shine spray's mist and scissor snips. All emit until stopped.
EXTRA = {
    "shower": dict(texture=T("drop"), total=60, emissionRate=60, duration=-1, life=0.32, speed=200,
                   speedVariance=30, angle=270, angleVariance=12, gravity=[0, -300],
                   positionVariance=[30, 4], startSize=18, startSizeVariance=6, endSize=12,
                   startColor=rgba("water"), endColor=rgba("sky", 0.3)),
    "dryerAir": dict(texture=T("puff"), total=40, emissionRate=30, duration=-1, life=0.7, speed=140,
                     speedVariance=30, angle=190, angleVariance=10, positionVariance=[4, 8], startSize=22,
                     endSize=44, startColor=rgba("butter", 0.8), endColor=rgba("coral", 0)),
    "spray": dict(texture=T("cloud"), total=40, emissionRate=40, duration=-1, life=0.6, speed=150,
                  speedVariance=25, angle=-20, angleVariance=10, positionVariance=[4, 4], startSize=12,
                  endSize=34, startColor=rgba("white", 0.9), endColor=rgba("butter", 0)),
    "steam": dict(texture=T("cloud"), total=30, emissionRate=18, duration=-1, life=1.4, speed=50,
                  speedVariance=20, angle=90, angleVariance=25, positionVariance=[20, 4], startSize=24,
                  endSize=60, startColor=rgba("white", 0.8), endColor=rgba("white", 0)),
    "snips": dict(texture=T("snip"), total=24, emissionRate=18, duration=-1, life=0.9, speed=40,
                  speedVariance=20, angle=270, angleVariance=40, gravity=[0, -260],
                  positionVariance=[24, 6], startSize=26, endSize=20, startColor=rgba("hair1Light"),
                  startColorVariance=[0.05, 0.05, 0.05, 0], endColor=rgba("hair1Light", 0.2)),
    "snips2": dict(texture=T("snip"), total=24, emissionRate=18, duration=-1, life=0.9, speed=40,
                   speedVariance=20, angle=270, angleVariance=40, gravity=[0, -260],
                   positionVariance=[24, 6], startSize=26, endSize=20, startColor=rgba("hair2"),
                   startColorVariance=[0.05, 0.05, 0.05, 0], endColor=rgba("hair2", 0.2)),
}
