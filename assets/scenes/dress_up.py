"""Dress-up, one file per girl: the girl in the wardrobe, four accessory buttons on the shelf
(necklaces, earrings, glasses, caps), the picker panel on the right (hidden until a category
is chosen; the code fills it with thumbnails at x 71 of its own space), the home button top
left and the camera top right. The camera picture is hidden until the first item flies; its
hit area "capture_0" answers from the start. The rate popup waits hidden in the middle.
The code-made sound toggle sits at (60, 720). "anim" loops: the category buttons pulse in
turn and the camera beckons."""

from scene import Scene, node, sprite, include, pulse, dim_shade, DIM_OPACITY

HOME, CAMERA = (70, 880), (570, 880)
HIT = (100, 108)  # the round buttons' size; the hit areas match the pictures
CATEGORIES = ["ui/cat_necklace.png", "ui/cat_earrings.png", "ui/cat_glasses.png", "ui/cat_cap.png"]
SHELF_Y = 90
BUTTONS_Y = 84     # on the shelf, clear of the panel's "down" button above the last one
# She stands behind the shelf with her waist on the screen's bottom edge, so the photo (which
# hides the shelf with the buttons) is her, waist up, filling the frame.
GIRL_AT, GIRL_SCALE = (320, 0), 1.4
# The popup comes in over her hair, clear of her eyes and of the sound button's middle, its
# cross just below the camera.
POPUP_AT, POPUP_SCALE = (320, 625), 0.85
GRID = (560, 500)  # the panel is 170 x 640; its thumbnails sit at x 71, y 105..456 inside
LOOP = 240         # frames of "anim"


def dress_up(filename, girl_file):
    s = Scene(filename, duration=LOOP)
    r = s.root
    r.add(sprite("bg", "bg/wardrobe.png", at=(320, 480)))
    r.add(include("girl", girl_file, at=GIRL_AT, scale=GIRL_SCALE))
    r.add(sprite("shelf", "ui/shelf.png", at=(320, SHELF_Y)))
    buttons = [r.add(sprite(f"btn{c}", img, at=(320 + (c - 1.5) * 115, BUTTONS_Y))) for c, img in enumerate(CATEGORIES)]

    grid = r.add(sprite("grid", "ui/gridPanel.png", at=GRID, visible=False))
    grid.add(sprite("up", "ui/up.png", at=(85, 600), scale=0.8))
    grid.add(sprite("down", "ui/down.png", at=(85, 5), scale=0.8))

    r.add(node("home_0", at=HOME, size=HIT, anchor=(0.5, 0.5)))
    r.add(node("capture_0", at=CAMERA, size=HIT, anchor=(0.5, 0.5)))
    r.add(sprite("home", "ui/home.png", at=HOME))
    camera = r.add(sprite("capture", "ui/camera.png", at=CAMERA, visible=False))

    # The popup's buttons stay clear of the category buttons and the thumbnails beneath it;
    # it and its dim draw over the landing bursts and the sound button (global z 1), under the
    # exit dialog (20).
    popup = r.add(node("popup", at=POPUP_AT, scale=POPUP_SCALE, visible=False))
    centre = ((320 - POPUP_AT[0]) / POPUP_SCALE, (480 - POPUP_AT[1]) / POPUP_SCALE)
    dim_shade(popup, at=centre, parent_scale=POPUP_SCALE, opacity=DIM_OPACITY, global_z=1)
    bg = popup.add(sprite("bg", "ui/popup.png", global_z=1))
    bg.add(sprite("later", "ui/later.png", at=(150, 70), global_z=1))
    bg.add(sprite("rate", "ui/rate.png", at=(370, 70), global_z=1))
    bg.add(sprite("cross", "ui/cross.png", at=(505, 395), global_z=1))

    s.animation("anim", 0, LOOP)
    step = LOOP // 8
    for c, b in enumerate(buttons):
        a = c * step
        keys = ([(0, 1)] if a > 0 else []) + [(a, 1, "inOut"), (a + step, 1.1, "inOut"), (a + 2 * step, 1)]
        if a + 2 * step < LOOP:
            keys.append((LOOP, 1))
        s.key(b, "scale", *keys)
    pulse(s, camera, LOOP // 2, LOOP, amount=0.1)
    return s


def scenes():
    return [dress_up("DressUpG1.csb", "Char_g1DressUp.csb"),
            dress_up("DressUpG2.csb", "Char_g2DressUp.csb")]
