"""Girl selection: two girls in their frames, each standing behind her frame's podium; the
chosen one's "Me!" ribbon on her podium (hidden until a girl is tapped), a home arrow top
left and a next arrow bottom right. The code-made
sound toggle sits at (56.1, 43.77), bottom left. Frame 30 is the resting pose ("goto 30");
"next" makes the next arrow beckon."""

from scene import Scene, node, sprite, include


FRAME_Y = 440  # the frames' centre; 520 tall, they stand on the floor


def scenes():
    s = Scene("Selection.csb", duration=90)
    r = s.root
    r.add(sprite("bg", "bg/selection.png", at=(320, 480)))
    title = r.add(sprite("title", "ui/ribbon.png", at=(320, 880), scale=0.9))
    title.add(sprite("label", "ui/chooseGirl.png", at=(210, 56)))
    for n, x in ((1, 165), (2, 475)):
        # the frame is her tap area; she stands high in it, so a tap on its middle sparkles
        # on her collar, not on her face
        frame = r.add(sprite(f"girl{n}", "ui/pedestal.png" if n == 1 else "ui/pedestal2.png", at=(x, FRAME_Y)))
        frame.add(include("figure", "Char_G1_Main.csb" if n == 1 else "Char_G2_Mian.csb", at=(150, 110), scale=0.85))
        frame.add(sprite("podium", "ui/podium.png" if n == 1 else "ui/podium2.png", at=(150, 76)))
        r.add(sprite(f"select_{n}", "ui/selected.png", at=(x, FRAME_Y - 260 + 66), visible=False))
    r.add(sprite("left", "ui/left.png", at=(70, 880)))
    right = r.add(sprite("right", "ui/right.png", at=(568, 64)))

    s.key(right, "scale", (0, 1), (30, 1, "inOut"), (50, 1.18, "inOut"), (70, 1, "inOut"), (90, 1))
    s.key(right, "position", (0, (568, 64)), (30, (568, 64), "inOut"), (50, (580, 64), "inOut"), (70, (568, 64)), (90, (568, 64)))
    s.animation("next", 30, 90)
    return [s]
