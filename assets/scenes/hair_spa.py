"""Hair spa, one file per girl: the girl large behind the wash shelf, the five tools on the
shelf (shampoo, shower, dryer, oil, shine spray), the hand that rubs the foam in, home top
left and next top right. The code-made sound toggle sits at (65.63, 770.74).

The code plays these animations and drives the foam ("girl/MainB/shampo_JhagB/jhag") and
the drops ("water_drops") itself, so no track here touches their opacity; it also moves the
hand ("handdown_35") while the player drags it, so the hand's position is never keyed. It
holds frame 330 while the hand is dragged: that frame shows the hand at rest, upright.

Every track holds its resting value outside the animations that move it, because a playing
animation applies every track at its frames. The ranges, in frames (60 a second):

    shampo_ready 0-60      handIndi 300-360     shampo_w 370-790 (7 s)
    shower_ready 800-860   shower_w 870-1420    dryer_r 1430-1490   dryer_w 1500-1900
    oil_ready 1910-1970    oilworking 1980-2430 shinerR 2440-2500   shainer 2510-2870
    Next 2880-2940
"""

import math

import body
from scene import Scene, node, sprite, include, particles, pulse, keep_clear

SHELF_Y = 175
TOOLS = [  # name, image, shelf spot, scale on the shelf
    ("Shampo", "tools/shampoo.png", (75, SHELF_Y + 10), 0.8),
    ("shower", "tools/shower.png", (195, SHELF_Y + 10), 0.8),
    ("dryer", "tools/dryer.png", (320, SHELF_Y), 0.8),
    ("oil", "tools/oil.png", (445, SHELF_Y + 10), 0.8),
    ("shiner", "tools/shiner.png", (565, SHELF_Y + 10), 0.8),
]
SPOT = {name: (at, scale) for name, _, at, scale in TOOLS}

HAND_REST = (283.55, 723.5)
HAIR_ZONE = ((320, 700), (330, 260))  # centre, size: the top of the head and the hair
GIRL_AT, GIRL_SCALE = (320, 250), 1.25
# Where she is in this scene, from her landmarks: the face's box (no tool's path and no
# stream enters it) and the top of her hair, where the tools work.
FACE = body.scene_box(body.FACE_BOX, GIRL_AT, GIRL_SCALE)
CROWN = body.to_scene(200, 56, GIRL_AT, GIRL_SCALE)          # the top of her hair
HAIR_TOP_RIGHT = body.to_scene(270, 90, GIRL_AT, GIRL_SCALE)  # the hair above her right temple
SIZES = {"Shampo": (120, 190), "shower": (170, 190), "dryer": (190, 170), "oil": (110, 190),
         "shiner": (130, 200)}  # the tools' images, for keeping them off her face


def half_size(tool, rotation):
    """Half the width and height of a tool's image turned by rotation (degrees)."""
    w, h = SIZES[tool]
    a = math.radians(rotation)
    return (abs(w * math.cos(a)) + abs(h * math.sin(a))) / 2, (abs(w * math.sin(a)) + abs(h * math.cos(a))) / 2

# (name, start, end): the order the code plays them; ready ones loop
RANGES = [("shampo_ready", 0, 60), ("handIndi", 300, 360), ("shampo_w", 370, 790),
          ("shower_ready", 800, 860), ("shower_w", 870, 1420), ("dryer_r", 1430, 1490),
          ("dryer_w", 1500, 1900), ("oil_ready", 1910, 1970), ("oilworking", 1980, 2430),
          ("shinerR", 2440, 2500), ("shainer", 2510, 2870), ("Next", 2880, 2940)]
R = {name: (a, b) for name, a, b in RANGES}
READY = {"shampo_ready": "Shampo", "shower_ready": "shower", "dryer_r": "dryer", "oil_ready": "oil",
         "shinerR": "shiner"}

GOLD = [242, 193, 78]
WATER = [120, 190, 245]


def tree(s, girl_file):
    r = s.root
    r.add(sprite("bg", "bg/spa.png", at=(320, 480)))
    # the hair zone the hand must overlap: a box only
    r.add(node("dumy", at=HAIR_ZONE[0], size=HAIR_ZONE[1], anchor=(0.5, 0.5)))
    r.add(include("girl", girl_file, at=GIRL_AT, scale=GIRL_SCALE))
    # the oil's gloss and the shine spray's twinkles on the hair, hidden until their step
    r.add(sprite("gloss", "tools/glow.png", at=(320, 748), scale=(2.0, 0.9), opacity=0, color=GOLD))
    for k, (x, y) in enumerate(((220, 770), (400, 800), (330, 700), (180, 660), (460, 680))):
        r.add(sprite(f"twinkle{k}", "particles/star.png", at=(x, y), scale=0, color=[255, 240, 170]))
    r.add(sprite("shelf", "ui/shelf.png", at=(320, SHELF_Y - 10)))
    r.add(sprite("readyGlow", "tools/glow.png", at=SPOT["Shampo"][0], scale=0.9, visible=False))
    for name, image, at, scale in TOOLS:
        r.add(sprite(name, image, at=at, scale=scale))
    # what the working tools give off
    r.add(sprite("dollop", "girls/foam.png", at=(330, 800), scale=0, visible=False))
    r.add(particles("water", "particles/shower.plist", at=(340, 830), visible=False))
    r.add(particles("air", "particles/dryerAir.plist", at=(435, 752), visible=False))
    for k in range(3):
        r.add(sprite(f"oilDrop{k}", "particles/drop.png", at=(368, 792), scale=0.5, color=GOLD, visible=False))
    r.add(particles("mist", "particles/spray.plist", at=(197, 831), visible=False))
    # anchored near the wrist: at rest the hand lies on her hair, above her eyes
    r.add(sprite("handdown_35", "tools/hand.png", at=HAND_REST, anchor=(0.5, 0.2), visible=False))
    r.add(sprite("hint", "tools/hint.png", at=(75, 320), visible=False))
    r.add(sprite("home", "ui/home.png", at=(70, 890)))
    r.add(sprite("next", "ui/next.png", at=(570, 890)))


def ready_cues(s):
    """The ready tool pulses with a glow behind it and an arrow bobbing above it; the arrow
    points at the hand while it waits to be picked up."""
    hint_vis, hint_pos, glow_vis, glow_pos = [], [], [], []
    for name, a, b in RANGES:
        tool = READY.get(name)
        if tool:
            (x, y), scale = SPOT[tool]
            pulse(s, tool, a, b, base=scale, amount=0.08)
            glow_vis.append((a, True))
            glow_pos.append((a, (x, y), "constant"))
            pulse(s, "readyGlow", a, b, base=0.9, amount=0.12)
            top = y + 125
            hint_vis.append((a, True))
            hint_pos += [(a, (x, top), "inOut"), ((a + b) / 2, (x, top + 16), "inOut"), (b, (x, top), "constant")]
        elif name == "handIndi":
            x, y = HAND_REST
            glow_vis.append((a, False))
            hint_vis.append((a, True))
            hint_pos += [(a, (x + 110, y + 40), "inOut"), ((a + b) / 2, (x + 118, y + 54), "inOut"),
                         (b, (x + 110, y + 40), "constant")]
        else:
            glow_vis.append((a, False))
            hint_vis.append((a, False))
    s.key("hint", "visible", *hint_vis)
    s.key("hint", "position", *hint_pos)
    s.key("readyGlow", "visible", *glow_vis)
    s.key("readyGlow", "position", *glow_pos)


def hand_hint(s):
    """handIndi: the hand shows itself on the hair and rubs to and fro; frame 330 (the middle)
    is the hand at rest and upright, which the code holds while the player drags it."""
    a, b = R["handIndi"]
    s.key("handdown_35", "visible", (0, False), (a, True), (R["shampo_w"][0], False))
    keys = []
    for k in range(4):
        f = a + k * 15
        keys += [(f, 0, "inOut"), (f + 7.5, 14 if k % 2 == 0 else -14, "inOut")]
    keys.append((b, 0))
    s.key("handdown_35", "rotation", *keys)
    s.key("handdown_35", "scale", (a, 1, "inOut"), (a + 15, 1.08, "inOut"), (330, 1, "inOut"),
          (345, 1.08, "inOut"), (b, 1))


def flight(tool, start, via, end, a, b, rotation, ease="inOut"):
    """Position keys from start through the points of via to end, between frames a and b,
    checked to keep the tool (turning between 0 and rotation) off her face."""
    pts = [start] + list(via) + [end]
    keys = [(a + (b - a) * i / (len(pts) - 1), p, "linear") for i, p in enumerate(pts)]
    keys[0] = (a, start, ease)
    half = tuple(max(half_size(tool, rotation * k / 8)[i] for k in range(9)) for i in (0, 1))
    keep_clear(keys, half, FACE, tool)
    return keys[:-1]


def work(s, tool, at, rotation, name, wiggle, squeeze=(), via=()):
    """The tool flies from the shelf to `at` (through the points of `via`, up the side of the
    screen, so it never passes over her face), turns to `rotation`, wiggles there (a list of
    (frame offset, rotation) from the start), and flies back for the last 40 frames; `squeeze`
    are (frame offset, scale) keys while it works."""
    a, b = R[name]
    (x, y), scale = SPOT[tool]
    going = flight(tool, (x, y), via, at, a, a + 40, rotation)
    back = flight(tool, at, list(reversed(via)), (x, y), b - 40, b, rotation)
    keep_clear([(a + 40, at)], half_size(tool, rotation), FACE, tool)
    s.key(tool, "position", *going, (a + 40, at, "constant"), *back, (b, (x, y)))
    s.key(tool, "scale", (a, scale, "inOut"), (a + 40, 1.0, "inOut"), *[(a + f, v, "inOut") for f, v in squeeze],
          (b - 40, 1.0, "inOut"), (b, scale))
    rot = [(a, 0, "inOut"), (a + 40, rotation, "inOut")]
    rot += [(a + f, rotation + d, "inOut") for f, d in wiggle]
    rot += [(b - 40, rotation, "inOut"), (b, 0)]
    s.key(tool, "rotation", *rot)


LEFT_LANE, RIGHT_LANE = 80, 560  # the tools fly up the sides of the screen, clear of her face


def sway(start, end, step, amount):
    """Rotation offsets rocking to and fro between start and end (offsets from the range)."""
    return [(f, amount if k % 2 == 0 else -amount) for k, f in enumerate(range(start, end, step))]


def shampoo(s):
    a, b = R["shampo_w"]
    # upside down over the head, squeezed three times; a dollop of foam grows under it
    squeeze = []
    for k in range(3):
        f = 80 + k * 90
        squeeze += [(f, [1.12, 0.8]), (f + 30, 1)]
    pour = (CROWN[0] + 10, CROWN[1] + 10)
    # upside down (200 degrees) the nozzle is 37 left of the bottle's middle and 79 under it
    at = (pour[0] + 37, pour[1] + 79)
    work(s, "Shampo", at, 200, "shampo_w", sway(60, 360, 50, 8), squeeze,
         via=[(RIGHT_LANE, SPOT["Shampo"][0][1] + 100), (RIGHT_LANE, at[1])])
    s.key("dollop", "visible", (0, False), (a + 80, True), (b, False))
    s.key("dollop", "scale", (a + 80, 0.05, "out"), (a + 300, 0.4, "inOut"), (b - 20, 0.45))
    s.key("dollop", "position", (a + 80, pour, "inOut"), (a + 300, (pour[0] - 5, pour[1] - 15), "inOut"),
          (b, (CROWN[0], CROWN[1] - 25)))
    s.key("dollop", "opacity", (a + 80, 255, "constant"), (b - 80, 255, "inOut"), (b, 0))


def shower(s):
    a, b = R["shower_w"]
    # the shower sweeps over the top of her hair and back, the water falling from its head
    # (40 right of the shower's middle and 25 above it) onto her hair
    right, left = (CROWN[0] + 80, CROWN[1] + 12), (CROWN[0] - 70, CROWN[1] + 14)
    (x, y), _ = SPOT["shower"]
    via = [(LEFT_LANE, y + 100), (LEFT_LANE, left[1])]
    work(s, "shower", left, -20, "shower_w", sway(60, 500, 55, 6), via=via)
    s.tracks[("shower", "position")] = []
    keep_clear([(a + 40, left), (a + 250, right), (b - 60, left)], half_size("shower", -20), FACE, "shower")
    s.key("shower", "position", *flight("shower", (x, y), via, left, a, a + 40, -20), (a + 40, left, "inOut"),
          (a + 250, right, "inOut"), (b - 60, left, "constant"),
          *flight("shower", left, list(reversed(via)), (x, y), b - 40, b, -20), (b, (x, y)))
    spout = lambda p: (p[0] + 40, p[1] + 25)
    s.key("water", "visible", (0, False), (a + 40, True), (b - 60, False))
    s.key("water", "position", (a + 40, spout(left), "inOut"), (a + 250, spout(right), "inOut"), (b - 60, spout(left)))
    # the hair is wet from soon after the water starts until the dryer has dried it
    s.key("girl/MainB/hairB/h1", "visible", (0, False), (a + 60, True), (R["dryer_w"][0] + 300, False))


def dryer(s):
    a, b = R["dryer_w"]
    (x, y), scale = SPOT["dryer"]
    # beside the top of her head on the right, mirrored so that its nozzle faces left, at
    # her hair, sweeping up and down; the air blows from the nozzle left and a little down,
    # at the hair above her temple, and dies out before it reaches her face
    at = (HAIR_TOP_RIGHT[0] + 112, HAIR_TOP_RIGHT[1] - 5)
    up = (at[0], at[1] + 25)
    keep_clear([(a + 40, at), (a + 200, up)], half_size("dryer", 6), FACE, "dryer")
    via = [(RIGHT_LANE, y + 120)]
    s.key("dryer", "position", *flight("dryer", (x, y), via, at, a, a + 40, 0), (a + 40, at, "inOut"),
          (a + 200, up, "inOut"), *flight("dryer", at, via, (x, y), b - 40, b, 0), (b, (x, y)))
    s.key("dryer", "scale", (a, scale, "inOut"), (a + 40, [-1, 1], "constant"), (b - 40, [-1, 1], "inOut"),
          (b, scale))
    s.key("dryer", "rotation", (a, 0, "inOut"), *[(a + f, d, "inOut") for f, d in sway(60, 340, 40, 6)],
          (b - 40, 0))
    s.key("air", "visible", (0, False), (a + 40, True), (b - 40, False))
    nozzle = lambda p: (p[0] - 85, p[1] + 20)
    s.key("air", "position", (a + 40, nozzle(at), "inOut"), (a + 200, nozzle(up), "inOut"), (b - 40, nozzle(at)))


def oil(s):
    a, b = R["oilworking"]
    # tipped over the head, its dropper down to the left, three golden drops fall on the hair
    work(s, "oil", (400, 850), -150, "oilworking", sway(60, 400, 60, 5),
         via=[(RIGHT_LANE, SPOT["oil"][0][1] + 100), (RIGHT_LANE, 850)])
    for k in range(3):
        d = f"oilDrop{k}"
        f0 = a + 70 + k * 100
        s.key(d, "visible", (0, False), (f0, True), (f0 + 60, False))
        s.key(d, "position", (f0, (368, 792), "in"), (f0 + 60, (345 - k * 25, 715)))
    # the hair takes a golden gloss, and keeps it
    s.key("gloss", "opacity", (a + 120, 0, "inOut"), (a + 380, 110))


def shiner(s):
    a, b = R["shainer"]
    # left of the top of her head, tipped so its nozzle (57 right, 56 up of its middle) points
    # down at her hair; the mist blows from the nozzle onto it
    work(s, "shiner", (140, 775), 20, "shainer", sway(60, 300, 40, 5),
         via=[(RIGHT_LANE, SPOT["shiner"][0][1] + 100), (RIGHT_LANE, 830), (140, 830)])
    s.key("mist", "visible", (0, False), (a + 50, True), (b - 60, False))
    for k in range(5):
        t = f"twinkle{k}"
        f0 = a + 80 + k * 30
        s.key(t, "scale", (f0, 0, "out"), (f0 + 20, 0.9, "inOut"), (f0 + 40, 0.6))
        s.key(t, "rotation", (f0, 0), (f0 + 40, 90))


def next_hint(s):
    a, b = R["Next"]
    pulse(s, "next", a, b, amount=0.14)


def hair_spa(filename, girl_file):
    s = Scene(filename)
    tree(s, girl_file)
    for name, a, b in RANGES:
        s.animation(name, a, b)
    ready_cues(s)
    hand_hint(s)
    shampoo(s)
    shower(s)
    dryer(s)
    oil(s)
    shiner(s)
    next_hint(s)
    return s


def scenes():
    return [hair_spa("HairSpa.csb", "Char_g1HairSpa.csb"),
            hair_spa("HairSpaG2.csb", "Char_g2HairSpa.csb")]
