"""The exit dialog (default and with promotion icons); the main menu's panel is main_ad.py.
Roots are 640 x 960 with anchor (0.5, 0.5): the code places them at the screen centre.
Frame 0 keeps every window out of view; the shade behind a window fades with it."""

from scene import Scene, node, sprite

IN, OUT = (320, 480), (320, 1500)   # window in view / parked above the screen
T = 24                               # frames a window takes to come in or go out (0.4 s)


def shade(r):
    # black.png is 68 x 40; 10 x 24 covers the whole design area
    return r.add(sprite("shade", "black.png", at=(320, 480), scale=(10, 24), opacity=0))


def root():
    # the code places the root at the screen centre too; writing it here keeps previews true
    return node("root", at=(320, 480), size=(640, 960), anchor=(0.5, 0.5))


def exit_dialog(filename, port):
    s = Scene(filename, root())
    r = s.root
    dim = shade(r)
    box = r.add(node("text", at=OUT))
    if port:
        box.add(sprite("frame", "exit/boxPort.png", at=(0, 0)))
        box.add(sprite("exitAd_0", "exit/appIcon.png", at=(-120, 40), scale=0.9))
        box.add(sprite("exitAd_1", "exit/appIcon.png", at=(120, 40), scale=0.9))
        box.add(sprite("rateus", "ui/rateus.png", at=(0, -130)))
        box.add(sprite("yes", "ui/yes.png", at=(-125, -240)))
        box.add(sprite("no", "ui/no.png", at=(125, -240)))
    else:
        # the face peeks over the box once the code has raised it by 80
        box.add(sprite("Sprite_1", "exit/face.png", at=(0, 250 - 80), z=-1))
        box.add(sprite("frame", "exit/box.png", at=(0, 0)))
        box.add(sprite("yes", "ui/yes.png", at=(-125, -90)))
        box.add(sprite("no", "ui/no.png", at=(125, -90)))
    s.animation("exitIn", 0, T)
    s.animation("exitOut", T, 2 * T)
    s.key(box, "position", (0, OUT, "out"), (T - 6, (320, 470), "inOut"), (T, IN, "in"), (2 * T, OUT))
    s.key(dim, "opacity", (0, 0), (T, 150), (2 * T, 0))
    return s


def scenes():
    return [exit_dialog("exitMenu.csb", False), exit_dialog("exitMenuPort.csb", True)]
