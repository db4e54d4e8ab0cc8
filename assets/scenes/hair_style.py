"""Hair style, one file per girl: the girl with wet frizzy hair in the middle, the towel
bottom left (the drying tool; the code drags it and brings it home to (97.32, 118.12)),
scissors, straightener and the style button down the right side, the rate popup (hidden)
over everything, and the style picker (hidden) on the left with its page arrows on top.

The game runs this timeline twice on the root, so it plays at twice the file's rate: the
scene is authored with plays_at=2 and every frame below is a frame as seen on screen. The
code pauses the timeline on file frame 30 (screen frame 15, inside "items") while the towel
is held; the hint over the towel is hidden on that frame.

The cut fills its 7 s window ("seasor_w"), the straightening its 14.17 s ("str_work", two
passes down the hair, each as long as six rows of the code's opacity table). No track keys
the towel's position or any hair sprite: the code owns those."""

import body
import hair
from scene import Scene, node, sprite, include, particles, pulse, keep_clear, dim_shade, DIM_OPACITY

HOME = (97.32, 118.12)                  # the towel's home; the code returns it here
SCISSORS, STRAIGHTENER, STYLE = (556, 650), (560, 450), (556, 250)
GIRL_AT, GIRL_SCALE = (320, 60), 1.1
# the hair zone of the canvas (60..340, 20..300, y down) at the girl's place and scale
HAIR_BOX = (320, 412), (300, 300)
PANEL_AT = (10, 50)                     # the picker, anchored bottom left

SECOND = 60                             # screen frames a second
ITEMS = (0, 120)
SEASOR_R = (130, 250)
SEASOR_W = (260, 260 + 7 * SECOND)
STR_READY = (690, 810)
STR_WORK = (820, 820 + 850)             # 14.1666 s
HAIR_STYLE = (1680, 1800)
NEXT = (1810, 1930)


def hint(s, r):
    """An arrow bobbing over the towel during "items": take this one. Hidden on the frame
    the code holds the timeline on while the towel is dragged."""
    at = (HOME[0], HOME[1] + 120)
    h = r.add(sprite("hint", "tools/hint.png", at=at, visible=False, z=4))
    a, b = ITEMS
    s.key(h, "visible", (a, False), (a + 20, True), (b, False))
    s.key(h, "position", (a + 20, at, "inOut"), (a + 60, (at[0], at[1] + 14), "inOut"), (b, at))


# Where the hair is, from the girl's landmarks at her place in this scene: the face's box
# (no tool passes over it), the cut line and the lengths beside her face.
FACE = body.scene_box(body.FACE_BOX, GIRL_AT, GIRL_SCALE)
CUT_Y = body.to_scene(0, hair.CUT_Y, GIRL_AT, GIRL_SCALE)[1]
LEFT_ENDS = (body.to_scene(60, 0, GIRL_AT, GIRL_SCALE)[0], body.to_scene(165, 0, GIRL_AT, GIRL_SCALE)[0])
RIGHT_ENDS = (body.to_scene(340, 0, GIRL_AT, GIRL_SCALE)[0], body.to_scene(235, 0, GIRL_AT, GIRL_SCALE)[0])
LENGTHS_X = (body.to_scene(96, 0, GIRL_AT, GIRL_SCALE)[0], body.to_scene(304, 0, GIRL_AT, GIRL_SCALE)[0])
LENGTHS_Y = (body.to_scene(0, 150, GIRL_AT, GIRL_SCALE)[1], body.to_scene(0, 285, GIRL_AT, GIRL_SCALE)[1])
UNDER_CHIN = body.to_scene(200, 390, GIRL_AT, GIRL_SCALE)
OVER_HEAD = body.to_scene(200, 10, GIRL_AT, GIRL_SCALE)

SCISSORS_WORK = 0.75                     # the scissors' scale while they cut
SCISSORS_HALF = (70 * SCISSORS_WORK, 36 * SCISSORS_WORK)
BLADES = 60                              # pivot to blade tips at that scale
STRAIGHTENER_WORK = 0.8
STRAIGHTENER_HALF = (44 * STRAIGHTENER_WORK, 105 * STRAIGHTENER_WORK)
PLATES = 42                              # the plates lie this far above the tool's centre


def cut(s, scissors, snips):
    """Snip, snip: the scissors come down on her right, cut along the ends there with the
    blades pointing in, pass under her chin, cut the ends on her left and go home the same
    way. Each side's long ends go as its pass finishes, snips falling from the blades."""
    a, b = SEASOR_W
    y = CUT_Y
    r0, r1 = RIGHT_ENDS[0] + BLADES * 0.6, RIGHT_ENDS[1] + BLADES
    l0, l1 = LEFT_ENDS[0] - BLADES * 0.6, LEFT_ENDS[1] - BLADES
    passes = {"R": (a + 60, a + 170, r0, r1), "L": (a + 250, a + 360, l0, l1)}
    path = [(a, SCISSORS, "inOut"), (a + 60, (r0, y), "linear"), (a + 170, (r1, y), "inOut"),
            (a + 210, UNDER_CHIN, "inOut"), (a + 250, (l0, y), "linear"), (a + 360, (l1, y), "inOut"),
            (b - 50, (UNDER_CHIN[0] + 200, UNDER_CHIN[1] + 20), "inOut"), (b, SCISSORS)]
    keep_clear([path[0], path[1]], (85, 85), FACE, "scissors coming")
    keep_clear(path[1:-1], SCISSORS_HALF, FACE, "scissors")
    keep_clear(path[-2:], (85, 85), FACE, "scissors going home")
    s.key(scissors, "position", *path)
    # blades pointing along the cut towards her middle: right side to the left, then right
    s.key(scissors, "rotation", (a, 0, "inOut"), (a + 60, -135, "constant"), (a + 170, -135, "inOut"),
          (a + 250, 45, "constant"), (a + 360, 45, "inOut"), (b, 0))
    s.key(scissors, "scale", (a, 1, "inOut"), (a + 60, SCISSORS_WORK, "constant"),
          (b - 50, SCISSORS_WORK, "inOut"), (b, 1))
    snip_keys = [(0, "tools/scissors.png", "constant")]
    for side, (f0, f1, x0, x1) in passes.items():
        for f in range(f0 + 6, f1 - 6, 20):
            snip_keys += [(f, "tools/scissorsClosed.png", "constant"), (f + 10, "tools/scissors.png", "constant")]
    s.key(scissors, "image", *snip_keys)
    vis, pos = [(0, False)], []
    for side, (f0, f1, x0, x1) in passes.items():
        tip = -BLADES if side == "R" else BLADES
        vis += [(f0, True), (f1 + 4, False)]
        pos += [(f0, (x0 + tip, y - 6), "linear"), (f1, (x1 + tip, y - 6), "constant")]
        # the long ends on this side are gone once the blades have passed them
        s.key(f"girl/MainB/hairB/hairEnds{side}", "visible", (0, True), (f1 - 10, False))
    s.key(snips, "visible", *vis)
    s.key(snips, "position", *pos)


def straighten(s, tool):
    """Two slow passes down the lengths beside her face, left then right, the plates closed
    while they press; between them the tool goes under her chin, and it comes and goes over
    her head, so it never passes over her face."""
    a, b = STR_WORK
    half = (b - a) // 2
    (lx, rx), (top, bottom) = LENGTHS_X, LENGTHS_Y
    top, bottom = top - PLATES, bottom - PLATES
    low = UNDER_CHIN[1] - 40
    keys = [(a, STRAIGHTENER, "inOut"), (a + 30, (STRAIGHTENER[0], OVER_HEAD[1] - 20), "inOut"),
            (a + 55, OVER_HEAD, "linear"), (a + 70, (lx, OVER_HEAD[1]), "inOut"), (a + 90, (lx, top), "inOut"), (a + half - 40, (lx, bottom), "inOut"),
            (a + half - 15, (lx, low), "inOut"), (a + half + 25, (rx, low), "inOut"), (a + half + 50, (rx, bottom), "inOut"),
            (a + half + 90, (rx, top), "inOut"), (b - 60, (rx, bottom), "inOut"), (b, STRAIGHTENER)]
    keep_clear(keys, STRAIGHTENER_HALF, FACE, "straightener")
    s.key(tool, "position", *keys)
    s.key(tool, "scale", (a, 1, "inOut"), (a + 60, STRAIGHTENER_WORK, "constant"),
          (b - 60, STRAIGHTENER_WORK, "inOut"), (b, 1))
    s.key(tool, "image", (0, "tools/straightener.png", "constant"),
          (a + 90, "tools/straightenerClosed.png", "constant"), (a + half - 40, "tools/straightener.png", "constant"),
          (a + half + 90, "tools/straightenerClosed.png", "constant"), (b - 60, "tools/straightener.png", "constant"))


def hair_style(filename, girl_file, popup_name, snips_file):
    s = Scene(filename, plays_at=2)
    r = s.root
    r.add(sprite("bg", "bg/vanity.png", at=(320, 480)))
    r.add(include("girl", girl_file, at=GIRL_AT, scale=GIRL_SCALE))
    at, size = HAIR_BOX
    r.add(node("dumy", at=at, size=size, anchor=(0.5, 0.5)))

    towel = r.add(sprite("btn1", "tools/towel.png", at=HOME, z=3))
    scissors = r.add(sprite("btn2", "tools/scissors.png", at=SCISSORS, z=3))
    tool = r.add(sprite("btn3_1", "tools/straightener.png", at=STRAIGHTENER, z=3))
    snips = r.add(particles("snips", snips_file, at=SCISSORS, visible=False, z=3))
    style = r.add(sprite("btn4", "ui/card.png", at=STYLE, z=3))
    style.add(sprite("comb", "tools/comb.png", at=(66, 66), rotation=-20))
    r.add(sprite("home", "ui/home.png", at=(70, 885), z=3))
    nxt = r.add(sprite("Next", "ui/next.png", at=(570, 885), z=3))
    hint(s, r)

    grid = r.add(sprite("grid", "ui/gridPanel.png", at=PANEL_AT, anchor=(0, 0), visible=False, z=5))
    grid.add(sprite("up", "ui/up.png", at=(45, 592), scale=0.75))
    grid.add(sprite("down", "ui/down.png", at=(125, 592), scale=0.75))

    # The popup and its dim draw over everything of the scene (global z 1: the particles and
    # the sound button too), under the exit dialog (20).
    popup = r.add(node(popup_name, at=(320, 480), visible=False, z=10))
    dim_shade(popup, at=(0, 0), opacity=DIM_OPACITY, global_z=1)
    bg = popup.add(sprite("bg", "ui/popup.png", at=(0, 0), global_z=1))
    bg.add(sprite("later", "ui/later.png", at=(150, 70), global_z=1))
    bg.add(sprite("rate", "ui/rate.png", at=(390, 70), global_z=1))
    bg.add(sprite("cross", "ui/cross.png", at=(500, 390), scale=0.9, global_z=1))

    s.animation("items", *ITEMS)
    pulse(s, towel, *ITEMS, amount=0.1)
    s.animation("seasor_r", *SEASOR_R)
    pulse(s, scissors, *SEASOR_R, amount=0.1)
    s.animation("seasor_w", *SEASOR_W)
    cut(s, scissors, snips)
    s.animation("str_ready", *STR_READY)
    pulse(s, tool, *STR_READY, amount=0.1)
    s.animation("str_work", *STR_WORK)
    straighten(s, tool)
    s.animation("hairStyle", *HAIR_STYLE)
    pulse(s, style, *HAIR_STYLE, amount=0.12)
    s.animation("Next", *NEXT)
    pulse(s, nxt, *NEXT, amount=0.15)
    return s


def scenes():
    return [hair_style("HairStyle.csb", "Char_g1HairStyle.csb", "popup", "particles/snips.plist"),
            hair_style("HairStyleG2.csb", "Char_g2HairStyle.csb", "popUp", "particles/snips2.plist")]
