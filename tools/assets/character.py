"""The girls' character files: one node tree for every activity (the paths the scenes look
up: "MainB"/"hairB"/"hair", "MainB"/"lipB"/"lip", ...), with the initial state each
activity wants, and the idle timeline.

Tree (root: 400 x 480, anchor (0.5, 0): place a character by the middle of her waist):

    MainB                       bottom centre of the canvas; breathing scales it
      body, clothes             skin and clothes
      neclesB/Sprite_6          necklace (target, hidden until an item lands)
      face, brows
      blushB/blush, EyeShadeB/eyeshade, eyes, lenzB/lens, eyesClosed (blink)
      mouth, lipB/lip
      hairB/strightHair(/strightHairBase), hairB/hair, hairB/hairEndsL, hairEndsR (hair style),
      hairB/h1, hairB/h2, hairB/h3
      shampo_JhagB/jhag, shampo_JhagB/water_drops
      earingB/Sprite_3, glassessB/Sprite_4, capB/Sprite_2

Every layer sprite of the full canvas sits at (0, 240) in "MainB"; a hair image placed at
(37, -274) in "hairB" lands exactly there; item targets sit at their box centres.
"""

import body
from body import BOXES, to_node, W, H
from scene import Scene, node, sprite, FPS

HAIR_AT = (37, -274)                       # where a style goes inside "hairB"
HAIRB_AT = (-HAIR_AT[0], H / 2 - HAIR_AT[1])  # so that HAIR_AT is the canvas centre
LAYER_AT = (0, H / 2)

ITEM_TARGETS = [  # (holder, sprite, box, first item image)
    ("neclesB", "Sprite_6", "necklace", "dressUp/item_0/0.png"),
    ("earingB", "Sprite_3", "earrings", "dressUp/item_1/0.png"),
    ("glassessB", "Sprite_4", "glasses", "dressUp/item_2/0.png"),
    ("capB", "Sprite_2", "cap", "dressUp/item_3/0.png"),
    ("lipB", "lip", "lip", "MakeUpG1/item_0/0.png"),
    ("blushB", "blush", "blush", "MakeUpG1/item_1/0.png"),
    ("EyeShadeB", "eyeshade", "eyeshade", "MakeUpG1/item_2/0.png"),
    ("lenzB", "lens", "lens", "MakeUpG1/item_3/0.png"),
]


def layer(g, name):
    return f"{g}/{name}.png"


KIND = {"necklace": "dress", "earrings": "dress", "glasses": "dress", "cap": "dress"}
HAIR_SCALE = 1 / body.DENSITY["hair"]


def target(holder, name, box, image, shown=False):
    cx, cy, w, h = BOXES[box]
    n = node(holder, at=to_node(cx, cy))
    n.add(sprite(name, image, at=(0, 0), visible=shown,
                 scale=round(1 / body.DENSITY[KIND.get(box, "makeup")], 4)))
    return n


def build(girl, activity):
    """The tree of girl ("girl1"/"girl2") for activity: "main", "spa", "style", "makeup",
    "dress", or "portrait" (no item targets: for a screen whose own node names must stay
    unique, such as the activity selection's "Sprite_6")."""
    g = girl
    root = node(g, size=(W, H), anchor=(0.5, 0))
    main = root.add(node("MainB", at=(W / 2, 0)))
    t = {name: target(*spec[:4]) for spec in ITEM_TARGETS for name in [spec[0]]}
    if activity == "portrait":
        t = {name: node(name) for name in t}  # empty holders keep the layer order
    main.add(sprite("body", layer(g, "body"), at=LAYER_AT))
    main.add(sprite("clothes", layer(g, "clothes"), at=LAYER_AT))
    main.add(t["neclesB"])
    main.add(sprite("face", layer(g, "face"), at=LAYER_AT))
    main.add(sprite("brows", layer(g, "brows"), at=LAYER_AT))
    main.add(t["blushB"])
    main.add(t["EyeShadeB"])
    main.add(sprite("eyes", layer(g, "eyes"), at=LAYER_AT))
    main.add(t["lenzB"])
    main.add(sprite("eyesClosed", layer(g, "eyesClosed"), at=LAYER_AT, visible=False))
    main.add(sprite("mouth", layer(g, "mouth"), at=LAYER_AT))
    main.add(t["lipB"])

    hair_b = main.add(node("hairB", at=HAIRB_AT))
    style = activity == "style"
    spa = activity == "spa"
    # straight hair: visible but clear, under the hair, for the straightener to fade in. Its
    # child is the same hair at full opacity (not faded with it): the straight hair lies
    # whole under the frizz, which fades out over it, so no hair pixel ever shows the mirror.
    # Hiding "strightHair" (a style chosen) hides both.
    hs = round(HAIR_SCALE, 4)
    straight = hair_b.add(sprite("strightHair", layer(g, "hairStraight"), at=HAIR_AT, visible=style,
                                 opacity=0 if style else None, scale=hs))
    if style:
        straight.add(sprite("strightHairBase", layer(g, "hairStraight"), at=(W * 1.5 / 2, H * 1.5 / 2)))
    hair_b.add(sprite("hair", layer(g, "hairFrizzyCut" if style else "hair"), at=HAIR_AT, scale=hs))
    if style:
        # the frizz's long ends over the cut frizz; the scissors' pass hides them ("seasor_w")
        for side in ("L", "R"):
            hair_b.add(sprite(f"hairEnds{side}", layer(g, f"hairFrizzyEnds{side}"), at=HAIR_AT, scale=hs))
    for k in (1, 2, 3):
        wet = "hairWet" if spa and k == 1 else f"hairWet{k}"  # the spa wets her own hairdo
        hair_b.add(sprite(f"h{k}", layer(g, wet), at=HAIR_AT, visible=style, scale=hs))

    foam = main.add(node("shampo_JhagB", at=(0, 0)))
    # the hair spa raises the foam's opacity from here (it must start below 230)
    foam.add(sprite("jhag", "girls/foam.png", at=LAYER_AT, opacity=0, visible=spa))
    foam.add(sprite("water_drops", "girls/drops.png", at=LAYER_AT, opacity=0, visible=spa))

    main.add(t["earingB"])
    main.add(t["glassessB"])
    main.add(t["capB"])
    return root


def idle(s, start):
    """Breathing (1.5 % vertical, 2 s a breath) and a blink, looping from start (frames as
    seen on screen); returns the end frame."""
    breath = 2 * FPS
    n = 2
    end = start + breath * n
    keys = []
    for k in range(n):
        f0 = start + k * breath
        keys += [(f0, 1, "inOut"), (f0 + breath / 2, [1, 1.015], "inOut")]
    keys.append((end, 1))
    s.key("MainB", "scale", *keys)
    blink = 8
    at = start + int(breath * 1.55)
    s.key("MainB/eyesClosed", "visible", (start, False), (at, True), (at + blink, False))
    return end


def happy(s, start):
    """A little hop of joy with happily squeezed eyes, for a finished step or a girl chosen."""
    f = lambda x: start + x
    x = W / 2
    s.key("MainB", "position", (f(0), [x, 0], "out"), (f(10), [x, 16], "in"), (f(20), [x, 0], "out"),
          (f(28), [x, 8], "in"), (f(36), [x, 0]))
    s.key("MainB/eyesClosed", "visible", (f(0), False), (f(4), True), (f(22), False))
    return f(36)


def character_file(filename, girl, activity, plays_at=1):
    """plays_at 2 for a girl whose timeline the game runs twice (the make-up girl)."""
    s = Scene(filename, build(girl, activity), plays_at=plays_at)
    end = idle(s, 0)
    s.animation("anim1", 0, end)
    h_end = happy(s, end)
    s.animation("happy", end, h_end)
    # happy keys position only; give the idle range a steady position too
    s.key("MainB", "position", (0, [W / 2, 0]))
    return s


def portrait_file(filename, girl):
    """The girl alone (her own hair, no item targets), breathing and blinking in "anim1"."""
    s = Scene(filename, build(girl, "portrait"))
    s.animation("anim1", 0, idle(s, 0))
    return s


def main_menu_file(filename, girl):
    """Title-screen girl: girl 1 has "ani1" (a hop in) then "Breathanim"; girl 2 "breath";
    both have "happy" (a hop with squeezed eyes)."""
    s = Scene(filename, build(girl, "main"))
    if girl == "girl1":
        x = W / 2
        s.key("MainB", "position", (0, [x, 0], "out"), (14, [x, 22], "in"), (28, [x, 0], "out"),
              (34, [x, 6], "in"), (40, [x, 0]))
        s.key("MainB", "rotation", (0, 0, "inOut"), (14, -3, "inOut"), (28, 2, "inOut"), (40, 0))
        s.animation("ani1", 0, 40)
        end = idle(s, 40)
        s.animation("Breathanim", 40, end)
    else:
        end = idle(s, 0)
        s.animation("breath", 0, end)
        s.key("MainB", "position", (0, [W / 2, 0]))
    # the girl selection plays it when she is chosen
    s.animation("happy", end, happy(s, end))
    return s
