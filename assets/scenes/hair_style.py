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

from scene import Scene, node, sprite, include, pulse, dim_shade, DIM_OPACITY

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


def cut(s, scissors):
    """Snip, snip: the scissors travel along the hair's ends and come home."""
    a, b = SEASOR_W
    path = [(a, SCISSORS, "inOut"), (a + 50, (200, 470), "inOut"), (a + 150, (190, 330), "inOut"),
            (a + 250, (330, 270), "inOut"), (a + 350, (460, 360), "inOut"), (b, SCISSORS)]
    s.key(scissors, "position", *path)
    s.key(scissors, "rotation", (a, 0, "inOut"), (a + 50, -30, "inOut"), (b - 70, -30, "inOut"), (b, 0))
    snips = [(0, "tools/scissors.png", "constant")]
    for f in range(a + 60, b - 70, 24):
        snips += [(f, "tools/scissorsClosed.png", "constant"), (f + 12, "tools/scissors.png", "constant")]
    s.key(scissors, "image", *snips)


def straighten(s, tool):
    """Two slow passes from the roots to the ends, the plates closed while they press."""
    a, b = STR_WORK
    half = (b - a) // 2
    keys = [(a, STRAIGHTENER, "inOut")]
    for p in (a, a + half):
        keys += [(p + 40, (250, 540), "linear"), (p + half - 70, (390, 300), "inOut")]
    keys.append((b, STRAIGHTENER))
    s.key(tool, "position", *keys)
    s.key(tool, "image", (0, "tools/straightener.png", "constant"),
          (a + 40, "tools/straightenerClosed.png", "constant"), (b - 40, "tools/straightener.png", "constant"))


def hair_style(filename, girl_file, popup_name):
    s = Scene(filename, plays_at=2)
    r = s.root
    r.add(sprite("bg", "bg/vanity.png", at=(320, 480)))
    r.add(include("girl", girl_file, at=GIRL_AT, scale=GIRL_SCALE))
    at, size = HAIR_BOX
    r.add(node("dumy", at=at, size=size, anchor=(0.5, 0.5)))

    towel = r.add(sprite("btn1", "tools/towel.png", at=HOME, z=3))
    scissors = r.add(sprite("btn2", "tools/scissors.png", at=SCISSORS, z=3))
    tool = r.add(sprite("btn3_1", "tools/straightener.png", at=STRAIGHTENER, z=3))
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
    cut(s, scissors)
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
    return [hair_style("HairStyle.csb", "Char_g1HairStyle.csb", "popup"),
            hair_style("HairStyleG2.csb", "Char_g2HairStyle.csb", "popUp")]
