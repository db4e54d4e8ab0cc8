"""Girl selection: two girls in their frames; the chosen one's "Me!" ribbon (hidden until
a girl is tapped), a home arrow top left and a next arrow bottom right. The code-made
sound toggle sits at (56.1, 43.77), bottom left. Frame 30 is the resting pose ("goto 30");
"next" makes the next arrow beckon."""

from scene import Scene, node, sprite, include


def scenes():
    s = Scene("Selection.csb", duration=90)
    r = s.root
    r.add(sprite("bg", "bg/selection.png", at=(320, 480)))
    title = r.add(sprite("title", "ui/ribbon.png", at=(320, 880), scale=0.9))
    title.add(sprite("label", "ui/chooseGirl.png", at=(210, 56)))
    for n, x in ((1, 165), (2, 475)):
        frame = r.add(sprite(f"girl{n}", "ui/pedestal.png" if n == 1 else "ui/pedestal2.png", at=(x, 470)))
        frame.add(include("figure", "Char_G1_Main.csb" if n == 1 else "Char_G2_Mian.csb", at=(150, 24), scale=0.8))
        r.add(sprite(f"select_{n}", "ui/selected.png", at=(x, 150), visible=False))
    r.add(sprite("left", "ui/left.png", at=(70, 880)))
    right = r.add(sprite("right", "ui/right.png", at=(568, 64)))

    s.key(right, "scale", (0, 1), (30, 1, "inOut"), (50, 1.18, "inOut"), (70, 1, "inOut"), (90, 1))
    s.key(right, "position", (0, (568, 64)), (30, (568, 64), "inOut"), (50, (580, 64), "inOut"), (70, (568, 64)), (90, (568, 64)))
    s.animation("next", 30, 90)
    return [s]
