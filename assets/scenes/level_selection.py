"""Activity selection, one file per girl: four activity cards (hair spa, hair style,
make-up, dress-up), the home button top left, the chosen girl at the bottom behind her
podium, whole (her waist hidden by it, her hair clear of the cards).
The code-made sound toggle sits at (573, 874), top right. "ani2" (once, 0.67 s) pops the
cards in; "ani1" loops a gentle pulse over them."""

from scene import Scene, node, sprite, include, pop_in


CARDS = [("btn1", "ui/act_spa.png", (170, 690)), ("btn2", "ui/act_style.png", (470, 690)),
         ("btn3", "ui/act_makeup.png", (170, 425)), ("btn4", "ui/act_dress.png", (470, 425))]
GIRL_AT, GIRL_SCALE = (320, 40), 0.55
PODIUM_AT = (320, 62)


def level(filename, girl_file, podium):
    s = Scene(filename)
    r = s.root
    r.add(sprite("bg", "bg/level.png", at=(320, 480)))
    title = r.add(sprite("title", "ui/ribbon.png", at=(320, 872), scale=0.9))
    title.add(sprite("label", "ui/chooseActivity.png", at=(210, 56)))
    girl = r.add(include("girl", girl_file, at=GIRL_AT, scale=GIRL_SCALE))
    r.add(sprite("podium", podium, at=PODIUM_AT))
    # scale 0 as on the first frame of "ani2", which starts as the fade ends
    cards = [r.add(sprite(name, img, at=at, scale=0)) for name, img, at in CARDS]
    r.add(sprite("Sprite_6", "ui/home.png", at=(70, 872)))

    s.animation("ani2", 0, 40)
    for k, c in enumerate(cards):
        pop_in(s, c, k * 5, 24 + k * 5)
    s.animation("ani1", 40, 280)
    for k, c in enumerate(cards):
        a = 40 + k * 60
        keys = ([(40, 1)] if a > 40 else []) + [(a, 1, "inOut"), (a + 30, 1.06, "inOut"), (a + 60, 1)]
        if a + 60 < 280:
            keys.append((280, 1))
        s.key(c, "scale", *keys)
    # the girl breathes and blinks while the player chooses
    s.key("girl/MainB", "scale", (40, 1, "inOut"), (100, [1, 1.015], "inOut"), (160, 1, "inOut"),
          (220, [1, 1.015], "inOut"), (280, 1))
    s.key("girl/MainB/eyesClosed", "visible", (40, False), (230, True), (238, False))
    return s


def scenes():
    return [level("LevelSelection.csb", "girl1Portrait.csb", "ui/podium.png"),
            level("LevelSelectionG2.csb", "girl2Portrait.csb", "ui/podium2.png")]
