"""Make-up, one file per girl: she stands at the vanity with her face in the mirror; four
category buttons (lips, blush, eye shadow, lenses: "btn0".."btn3") stand on the floor below
her, the picker panel "grid" on the right (hidden until a category is chosen) holds the
code-made thumbnails and its page buttons "up" and "down"; home top left, "Next" top right.
The code-made sound toggle sits at (86.92, 764.53).

"itemsIn" (once, 0.5 s) pops the category buttons in; "btnb_ready" (once, 6 s, started as
"itemsIn" ends) bounces them one after the other, in three waves, to invite a tap; "Next" loops a pulse on
the next button once every category has been used. The category buttons start at scale 0,
so nothing can be tapped before they show."""

from scene import Scene, sprite, include, pop_in, pulse

GIRL_AT = (320, 236)   # the middle of her waist, on the vanity's desk, in the middle of the screen
GIRL_SCALE = 1.15      # a close look at her face; items grow a little as they land
CATEGORIES = [("btn0", "ui/cat_lips.png"), ("btn1", "ui/cat_blush.png"),
              ("btn2", "ui/cat_eyeshadow.png"), ("btn3", "ui/cat_lens.png")]
CATEGORY_Y = 66                    # low enough to stay clear of the panel's "down" button above the last
CATEGORY_X = [320 + (k - 1.5) * 115 for k in range(4)]   # a row centred under her
GRID_AT = (555, 520)               # the panel is 170 x 640
UP_AT = (75, 588)                  # in the panel, above the top slot (75, 460)
DOWN_AT = (75, -24)                # below the bottom slot (75, 107.46), hanging under the panel

ITEMS_IN = (0, 30)
# The ad-loading overlay covers the first 2.5 s of it: the bounce comes in three waves, so the
# player still sees it invite a tap once the overlay (and an interstitial) is gone.
READY = (30, 390)
READY_WAVES = (10, 130, 250)
NEXT_HINT = (390, 450)


def make_up(filename, character_file):
    s = Scene(filename)
    r = s.root
    r.add(sprite("bg", "bg/vanity.png", at=(320, 480)))
    r.add(include("girl", character_file, at=GIRL_AT, scale=GIRL_SCALE))
    buttons = [r.add(sprite(name, image, at=(x, CATEGORY_Y), scale=0))
               for (name, image), x in zip(CATEGORIES, CATEGORY_X)]
    grid = r.add(sprite("grid", "ui/gridPanel.png", at=GRID_AT, visible=False))
    grid.add(sprite("up", "ui/up.png", at=UP_AT, z=4))
    grid.add(sprite("down", "ui/down.png", at=DOWN_AT, z=4))
    r.add(sprite("home", "ui/home.png", at=(62, 895)))
    nxt = r.add(sprite("Next", "ui/next.png", at=(578, 895)))

    s.animation("itemsIn", *ITEMS_IN)
    for k, b in enumerate(buttons):
        pop_in(s, b, ITEMS_IN[0] + k * 3, ITEMS_IN[0] + 20 + k * 3)
    s.animation("btnb_ready", *READY)
    for k, b in enumerate(buttons):
        s.key(b, "scale", (READY[0], 1))
        for wave in READY_WAVES:
            a = READY[0] + wave + k * 20
            s.key(b, "scale", (a, 1, "inOut"), (a + 12, 1.16, "inOut"), (a + 24, 1))
    s.animation("Next", *NEXT_HINT)
    pulse(s, nxt, *NEXT_HINT, amount=0.16)
    return s


def scenes():
    return [make_up("Makeupg1.csb", "Char_g1Makeup.csb"),
            make_up("MakeupG2.csb", "Char_g2Makeup.csb")]
