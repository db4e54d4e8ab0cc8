"""The main menu's promotion panel: a promotion image with its cross, the new-apps icon, the
privacy button and the policy window (with its cross, link and OK).
The root is 640 x 960 with anchor (0.5, 0.5): the code places it at the screen centre.
Frame 0 keeps every window out of view. The promotion image is opaque exactly while it is in:
the code reads its opacity to tell whether it shows."""

from scene import Scene, node, sprite, dim_shade, DIM_OPACITY

# The windows slide as the exit dialog's do (dialogs.py): parked above the screen, 0.4 s in.
IN, OUT = (320, 480), (320, 1500)
T = 24


def shade(r):
    return dim_shade(r)


def promotion_panel():
    s = Scene("mainAdPort.csb", node("root", at=(320, 480), size=(640, 960), anchor=(0.5, 0.5)))
    r = s.root
    # the icons first: the shade and the windows come in over them
    new = r.add(sprite("newImg", "panel/newApp.png", at=(572, 600)))
    new.add(sprite("newAppImages", "panel/newBadge.png", at=(60, 20), visible=False))
    r.add(sprite("privacyBtn", "ui/privacy.png", at=(580, 884)))
    dim = shade(r)
    ad = r.add(sprite("ad", "panel/promo.png", at=OUT, opacity=0))
    # inside the image's corner, clear of the privacy button above it
    ad.add(sprite("cross", "ui/cross.png", at=(470, 650)))
    modal = r.add(node("modal", at=OUT))
    modal.add(sprite("window", "panel/policy.png", at=(0, 0)))
    modal.add(sprite("cross", "ui/cross.png", at=(236, 280)))
    modal.add(sprite("link", "panel/link.png", at=(-6, -140), visible=False))
    modal.add(sprite("btnOk", "ui/ok.png", at=(0, -230)))

    s.animation("adIncoming", 0, T)
    s.animation("adOutGoing", T, 2 * T)
    s.animation("policyInComing", 2 * T, 3 * T)
    s.animation("policyOutGoing", 3 * T, 4 * T)
    s.key(ad, "position", (0, OUT, "out"), (T, IN, "in"), (2 * T, OUT))
    s.key(ad, "opacity", (0, 0), (1, 255), (2 * T - 1, 255), (2 * T, 0))
    s.key(modal, "position", (0, OUT), (2 * T, OUT, "out"), (3 * T, IN, "in"), (4 * T, OUT))
    s.key(dim, "opacity", (0, 0), (T, DIM_OPACITY), (2 * T, 0), (3 * T, DIM_OPACITY), (4 * T, 0))
    return s


def scenes():
    return [promotion_panel()]
