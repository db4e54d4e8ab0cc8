"""Art of the main menu's promotion panel that the shared ui.py does not draw."""

from ui import popup_frame, icon_shield, body_text


def policy_window():
    """The privacy window: a few short lines a child can read at phone size. The link label
    under them is a label only, so the text does not ask for a tap on it."""
    s = popup_frame(560, 640, "sky", face_h=566)
    s.text("Privacy", 280, 110, 60, fill="rose", stroke="plum", sw=7)
    icon_shield(s, 280, 200, 50, "white")
    for i, t in enumerate(("We care about your privacy.", "The game keeps your settings",
                           "on this device only.", "Questions? Ask a grown-up.")):
        body_text(s, t, 280, 300 + i * 40, 28)
    return s
