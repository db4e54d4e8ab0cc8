"""The exit dialog (default and with promotion icons); the main menu's panel is main_ad.py.
Roots are 640 x 960 with anchor (0.5, 0.5): the code places them at the screen centre.
Frame 0 keeps every window out of view; the shade behind a window fades with it.

Every node draws at the root's global z (the code gives the root 20), so the shade dims
everything of the scene under it, the sound button and a popup included. The default box
comes in low, so the girl's face (and both girls on the girl selection) still show above it;
the sad face sits in its corner, clear of theirs."""

from scene import Scene, node, sprite, dim_shade, DIM_OPACITY

IN = {False: (320, 200), True: (320, 420)}  # each window in view: the default box is 350 tall
OUT = (320, 1500)                            # parked above the screen
T = 24                                       # frames a window takes to come in or go out (0.4 s)
Z = 20                                       # the root's global z, set by the code


def shade(r):
    return dim_shade(r, global_z=Z)


def root():
    # the code places the root at the screen centre too; writing it here keeps previews true
    return node("root", at=(320, 480), size=(640, 960), anchor=(0.5, 0.5))


def exit_dialog(filename, port):
    s = Scene(filename, root())
    r = s.root
    dim = shade(r)
    box = r.add(node("text", at=OUT))
    if port:
        box.add(sprite("frame", "exit/boxPort.png", at=(0, 0), global_z=Z))
        box.add(sprite("exitAd_0", "exit/appIcon.png", at=(-120, 40), scale=0.9, global_z=Z))
        box.add(sprite("exitAd_1", "exit/appIcon.png", at=(120, 40), scale=0.9, global_z=Z))
        box.add(sprite("rateus", "ui/rateus.png", at=(0, -130), global_z=Z))
        box.add(sprite("yes", "ui/yes.png", at=(-125, -240), global_z=Z))
        box.add(sprite("no", "ui/no.png", at=(125, -240), global_z=Z))
    else:
        # a small sad face in the box's top left corner once the code has raised it by 80:
        # peeking over the box it would hide a girl's face
        box.add(sprite("frame", "exit/box.png", at=(0, 0), global_z=Z))
        box.add(sprite("Sprite_1", "exit/face.png", at=(-222, 118 - 80), scale=0.6, global_z=Z))
        box.add(sprite("yes", "ui/yes.png", at=(-125, -72), global_z=Z))
        box.add(sprite("no", "ui/no.png", at=(125, -72), global_z=Z))
    at_in = IN[port]
    s.animation("exitIn", 0, T)
    s.animation("exitOut", T, 2 * T)
    s.key(box, "position", (0, OUT, "out"), (T - 6, (at_in[0], at_in[1] - 10), "inOut"), (T, at_in, "in"),
          (2 * T, OUT))
    s.key(dim, "opacity", (0, 0), (T, DIM_OPACITY), (2 * T, 0))
    return s


def scenes():
    return [exit_dialog("exitMenu.csb", False), exit_dialog("exitMenuPort.csb", True)]
