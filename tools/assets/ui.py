"""Shared interface art: buttons (each with a pressed image a little darker and 4 units
lower), icons, the top band, the sound toggle, the loading overlay, cards, panels, popups,
the exit dialog, the promotion panel's pieces and the backgrounds."""

import math

from svg import (Svg, circle, ellipse, rect, path, poly, paint, line, styled, shade, light,
                 col, mix, heart_d, star_points, group)

PRESS_DY = 4


# --- icons (drawn centred on (cx, cy), about 2r across) ----------------------------------

def icon_home(s, cx, cy, r, c="white"):
    d = (f"M{cx - r},{cy - r * 0.05} L{cx},{cy - r * 0.95} L{cx + r},{cy - r * 0.05} "
         f"L{cx + r * 0.72},{cy - r * 0.05} L{cx + r * 0.72},{cy + r * 0.8} L{cx - r * 0.72},{cy + r * 0.8} "
         f"L{cx - r * 0.72},{cy - r * 0.05} Z")
    paint(s, path(d), c, sw=4, hl=None, shadow_dy=4, shadow=0.1)
    paint(s, rect(cx - r * 0.2, cy + r * 0.25, r * 0.4, r * 0.55, 4), "rose", sw=3, hl=None, shadow=0)


def icon_arrow(s, cx, cy, r, direction=0, c="white"):
    """Chunky arrow pointing right (direction 0), down (90), left (180), up (270)."""
    pts = [(-0.9, -0.32), (0.1, -0.32), (0.1, -0.8), (0.95, 0), (0.1, 0.8), (0.1, 0.32), (-0.9, 0.32)]
    a = math.radians(direction)
    P = [(cx + r * (x * math.cos(a) - y * math.sin(a)), cy + r * (x * math.sin(a) + y * math.cos(a)))
         for x, y in pts]
    paint(s, poly(P), c, sw=4, hl=None, shadow_dy=4, shadow=0.1)


def icon_play(s, cx, cy, r, c="white"):
    paint(s, poly([(cx - r * 0.55, cy - r * 0.8), (cx + r * 0.85, cy), (cx - r * 0.55, cy + r * 0.8)]),
          c, sw=4, hl=None, shadow_dy=4, shadow=0.1)


def icon_camera(s, cx, cy, r, c="white"):
    paint(s, rect(cx - r * 0.95, cy - r * 0.55, r * 1.9, r * 1.35, r * 0.25), c, sw=4, hl=None, shadow=0.1)
    paint(s, rect(cx - r * 0.4, cy - r * 0.8, r * 0.8, r * 0.35, 4), c, sw=4, hl=None, shadow=0)
    paint(s, circle(cx, cy + r * 0.1, r * 0.45), "sky", sw=4, hl=(cx - r * 0.15, cy - r * 0.05, r * 0.15, r * 0.1))
    s.add(styled(circle(cx + r * 0.65, cy - r * 0.32, r * 0.1), fill=col("rose")))


def icon_speaker(s, cx, cy, r, on=True, c="white"):
    d = (f"M{cx - r * 0.85},{cy - r * 0.3} L{cx - r * 0.4},{cy - r * 0.3} L{cx + r * 0.1},{cy - r * 0.8} "
         f"L{cx + r * 0.1},{cy + r * 0.8} L{cx - r * 0.4},{cy + r * 0.3} L{cx - r * 0.85},{cy + r * 0.3} Z")
    paint(s, path(d), c, sw=4, hl=None, shadow=0.1)
    if on:
        for k, rr in enumerate((0.42, 0.78)):
            d = f"M{cx + r * 0.3},{cy - r * rr} a{r * rr},{r * rr} 0 0 1 0,{2 * r * rr}"
            line(s, d, stroke="plum", sw=10)
            line(s, d, stroke="white", sw=4.5)
    else:
        for a, b in (((0.35, -0.4), (1.0, 0.4)), ((0.35, 0.4), (1.0, -0.4))):
            line(s, f"M{cx + r * a[0]},{cy + r * a[1]} L{cx + r * b[0]},{cy + r * b[1]}", stroke="plum", sw=11)
            line(s, f"M{cx + r * a[0]},{cy + r * a[1]} L{cx + r * b[0]},{cy + r * b[1]}", stroke="rose", sw=5)


def icon_cross(s, cx, cy, r, c="white"):
    for a in (45, -45):
        t = math.radians(a)
        dx, dy = r * math.cos(t), r * math.sin(t)
        line(s, f"M{cx - dx},{cy - dy} L{cx + dx},{cy + dy}", stroke="plum", sw=r * 0.55)
        line(s, f"M{cx - dx},{cy - dy} L{cx + dx},{cy + dy}", stroke=c, sw=r * 0.3)


def icon_check(s, cx, cy, r, c="white"):
    d = f"M{cx - r * 0.7},{cy} L{cx - r * 0.2},{cy + r * 0.55} L{cx + r * 0.8},{cy - r * 0.55}"
    line(s, d, stroke="plum", sw=r * 0.55)
    line(s, d, stroke=c, sw=r * 0.3)


def icon_star(s, cx, cy, r, c="butter"):
    paint(s, poly(star_points(cx, cy, r, r * 0.48)), c, sw=4, hl=(cx - r * 0.25, cy - r * 0.3, r * 0.2, r * 0.12))


def icon_heart(s, cx, cy, r, c="rose"):
    paint(s, path(heart_d(cx, cy, r)), c, sw=4, hl=(cx - r * 0.45, cy - r * 0.35, r * 0.22, r * 0.14))


def icon_shield(s, cx, cy, r, c="white"):
    d = (f"M{cx},{cy - r} C{cx + r * 0.5},{cy - r * 0.7} {cx + r * 0.8},{cy - r * 0.75} {cx + r * 0.85},{cy - r * 0.7} "
         f"C{cx + r * 0.9},{cy + r * 0.1} {cx + r * 0.5},{cy + r * 0.7} {cx},{cy + r} "
         f"C{cx - r * 0.5},{cy + r * 0.7} {cx - r * 0.9},{cy + r * 0.1} {cx - r * 0.85},{cy - r * 0.7} "
         f"C{cx - r * 0.8},{cy - r * 0.75} {cx - r * 0.5},{cy - r * 0.7} {cx},{cy - r} Z")
    paint(s, path(d), c, sw=4, hl=None, shadow=0.1)
    icon_check(s, cx, cy, r * 0.55, "mint")


def icon_grid(s, cx, cy, r, c="white"):
    for i in range(2):
        for j in range(2):
            paint(s, rect(cx - r + i * r * 1.1, cy - r + j * r * 1.1, r * 0.9, r * 0.9, 6), c, sw=3.5, hl=None, shadow=0.1)


ICONS = {"home": icon_home, "next": lambda s, x, y, r: icon_arrow(s, x, y, r, 0),
         "left": lambda s, x, y, r: icon_arrow(s, x, y, r, 180),
         "right": lambda s, x, y, r: icon_arrow(s, x, y, r, 0),
         "up": lambda s, x, y, r: icon_arrow(s, x, y, r, 270),
         "down": lambda s, x, y, r: icon_arrow(s, x, y, r, 90),
         "play": icon_play, "camera": icon_camera, "cross": icon_cross, "check": icon_check,
         "privacy": icon_shield, "grid": icon_grid,
         "soundOn": lambda s, x, y, r: icon_speaker(s, x, y, r, True),
         "soundOff": lambda s, x, y, r: icon_speaker(s, x, y, r, False)}


# --- buttons -------------------------------------------------------------------------------

def round_button(icon, colour="rose", size=100, pressed=False, icon_fn=None):
    """A round candy button: size x (size + 8) units, the face lifted off a darker base."""
    s = Svg(size, size + 8)
    r = size / 2 - 4
    cx = size / 2
    dy = PRESS_DY if pressed else 0
    face = shade(colour, 0.12) if pressed else col(colour)
    s.add(styled(circle(cx, r + 10, r), fill=shade(colour, 0.45)))
    paint(s, circle(cx, r + 4 + dy, r), face, hl=(cx - r * 0.35, r * 0.45 + dy, r * 0.4, r * 0.22),
          shadow_dy=-6, shadow=0.16)
    (icon_fn or ICONS[icon])(s, cx, r + 4 + dy, r * 0.52)
    return s


def pill_button(label, colour="rose", w=260, h=104, size=46, pressed=False, icon=None):
    s = Svg(w, h + 8)
    dy = PRESS_DY if pressed else 0
    face = shade(colour, 0.12) if pressed else col(colour)
    s.add(styled(rect(4, 12, w - 8, h - 8, (h - 8) / 2), fill=shade(colour, 0.45)))
    paint(s, rect(4, 4 + dy, w - 8, h - 8, (h - 8) / 2), face,
          hl=(w * 0.3, h * 0.26 + dy, w * 0.22, h * 0.1), shadow_dy=-6, shadow=0.16)
    tx = w / 2
    if icon:
        ICONS[icon](s, 4 + (h - 8) / 2 + 6, 4 + dy + (h - 8) / 2, (h - 8) * 0.26)
        tx = w / 2 + h * 0.22
    s.text(label, tx, 4 + dy + (h - 8) / 2 + size * 0.36, size, fill="white", stroke="plum")
    return s


def card(w, h, colour="white", border="blush", r=22):
    s = Svg(w, h)
    s.add(styled(rect(3, 9, w - 6, h - 12, r), fill=shade(border, 0.3)))
    paint(s, rect(3, 3, w - 6, h - 12, r), colour, outline="plum", sw=3.5, shadow=0.06, shadow_dy=-5,
          hl=None)
    s.add(styled(rect(10, 10, w - 20, h - 26, r - 8), fill="none", stroke=col(border), stroke_width=3,
                 stroke_dasharray="2 7", stroke_linecap="round"))
    return s


def panel(w, h, colour="cream", border="rose", r=36, title=None):
    s = Svg(w, h)
    s.add(styled(rect(4, 12, w - 8, h - 16, r), fill=shade(border, 0.35)))
    paint(s, rect(4, 4, w - 8, h - 16, r), border, sw=4, hl=None, shadow=0.1)
    paint(s, rect(18, 18, w - 36, h - 44, r - 12), colour, sw=3, hl=None, shadow=0.05, shadow_dy=-6)
    if title:
        rw = min(w - 40, len(title) * 30 + 80)
        paint(s, rect((w - rw) / 2, 0, rw, 70, 35), "lilac", sw=4, hl=(w / 2 - rw * 0.2, 18, rw * 0.18, 6))
        s.text(title, w / 2, 50, 40)
    return s


# --- fixed pieces named by the game ----------------------------------------------------------

def black():
    """The top band (its file name is the game's): drawn 9.8 x 10 times its size above the
    design area, it shows only as the strip a banner squeezes free, so it is the game's dark
    night with soft diagonal stripes and a lighter rim along its bottom edge, not a black hole."""
    s = Svg(68, 40)
    s.add(f'<rect width="68" height="40" fill="{col("night")}"/>')
    for k in range(-6, 18):
        x = k * 6
        s.add(f'<path d="M{x},40 L{x + 3},40 L{x + 43},0 L{x + 40},0 Z" fill="{col("plum")}" opacity="0.25"/>')
    s.add(f'<rect y="38.6" width="68" height="1.4" fill="{col("lilac")}" opacity="0.6"/>')
    return s


def dim():
    """The dim behind every modal window (scene.dim_shade), scaled over the screen."""
    s = Svg(64, 64)
    s.add(f'<rect width="64" height="64" fill="{col("night")}"/>')
    return s


def body_text(s, txt, x, y, size):
    """A line of a window's body: the display font, in plum, without an outline."""
    s.text(txt, x, y, size, fill="plum", stroke="cream", sw=0)


def loading_bg():
    """Authored landscape (960 x 640): the game draws it turned 90 degrees clockwise, so the
    picture is painted as a portrait scene turned the other way."""
    s = Svg(960, 640)

    def portrait(s):
        s.add(f'<rect width="640" height="960" fill="{col("blush")}"/>')
        for k in range(-6, 14):
            x = k * 90
            s.add(f'<path d="M{x},0 L{x + 45},0 L{x + 45 - 480},960 L{x - 480},960 Z" '
                  f'fill="{col("wall")}" opacity="0.55"/>')
        for i, (x, y, r) in enumerate(((90, 140, 26), (540, 220, 20), (110, 760, 22), (560, 820, 28),
                                       (320, 80, 16), (480, 420, 14), (150, 430, 12), (520, 620, 18),
                                       (80, 560, 14), (330, 900, 16))):
            if i % 2:
                icon_heart(s, x, y, r, "white")
            else:
                icon_star(s, x, y, r, "butter")
        s.add(styled(ellipse(320, 500, 260, 180), fill="#FFFFFF", opacity=0.35))
    group(s, portrait, transform="translate(0,640) rotate(-90)")
    return s


TITLE = "Beauty Makeover"  # the game's one subtitle, on the splash and the main menu alike


def logo(w=560, h=250, sub=TITLE):
    s = Svg(w, h)
    cx = w / 2
    # comb and scissors flanking the word
    paint(s, ellipse(cx, 120, w * 0.42, 84), "white", sw=5, hl=None, shadow=0.08, opacity=0.9)
    s.text("Salon", cx, 150, 120, fill="rose", stroke="plum", sw=12)
    s.text("Salon", cx, 150, 120, fill="rose", stroke="white", sw=3)
    for x, y, r in ((cx - w * 0.36, 58, 20), (cx + w * 0.38, 70, 16), (cx + w * 0.3, 196, 12)):
        icon_star(s, x, y, r)
    icon_heart(s, cx - w * 0.33, 190, 16)
    paint(s, rect(cx - 170, 186, 340, 56, 28), "lilac", sw=4, hl=(cx - 60, 198, 60, 6))
    s.text(sub, cx, 226, 34)
    return s


def loading_strip():
    s = Svg(440, 60)
    paint(s, rect(4, 4, 432, 52, 26), "white", sw=4, hl=None, shadow=0.15, shadow_dy=-5)
    return s


def loading_bar():
    s = Svg(420, 40)
    paint(s, rect(2, 2, 416, 36, 18), "rose", sw=0, hl=(140, 12, 120, 5), shadow=0.2, shadow_dy=-5)
    # the stripes stay inside the bar's rounded ends
    cid = s.clip(rect(2, 2, 416, 36, 18))
    s.add(f'<g clip-path="url(#{cid})">')
    for k in range(0, 420, 40):
        s.add(f'<path d="M{k},38 L{k + 18},2 L{k + 34},2 L{k + 16},38 Z" fill="#FFFFFF" opacity="0.18"/>')
    s.add('</g>')
    return s


def popup_frame(w, h, colour, depth=0.4, face_h=None):
    """A dialog's card: a darker lip below, the coloured frame, and a cream face inside it."""
    s = Svg(w, h)
    s.add(styled(rect(6, 18, w - 12, h - 26, 44), fill=shade(colour, depth)))
    paint(s, rect(6, 6, w - 12, h - 26, 44), colour, sw=4, hl=None, shadow=0.08)
    paint(s, rect(22, 22, w - 44, face_h if face_h else h - 66, 32), "cream", sw=3, hl=None, shadow=0.05,
          shadow_dy=-6)
    return s


def popup_rate(title="Love it?", line1="Rate us 5 stars!"):
    s = popup_frame(540, 430, "rose", depth=0.35)
    s.text(title, 270, 100, 64, fill="rose", stroke="plum", sw=8)
    for i in range(5):
        icon_star(s, 130 + i * 70, 170, 28)
    body_text(s, line1, 270, 252, 34)
    return s


def photo_card(label, colour, icon):
    """The small card after a photo: a soft pill with an icon and a word or two."""
    w, h = 320, 104
    s = Svg(w, h)
    s.add(styled(rect(6, 14, w - 12, h - 20, (h - 20) / 2), fill=shade(colour, 0.35)))
    paint(s, rect(6, 6, w - 12, h - 20, (h - 20) / 2), colour, sw=4, hl=(w * 0.3, 22, w * 0.18, 6),
          shadow=0.12, shadow_dy=-6)
    paint(s, circle(52, 48, 30), "white", sw=3.5, hl=None, shadow=0.06)
    icon(s, 52, 48, 18)
    s.text(label, 52 + (w - 52) / 2, 48 + 36 * 0.36, 36, fill="white", stroke="plum", sw=6)
    return s


def exit_box():
    """Low and short, so the girls' faces still show above it."""
    s = popup_frame(560, 350, "lilac")
    s.text("Leaving already?", 290, 96, 48, fill="rose", stroke="plum", sw=7)
    body_text(s, "Your makeover will miss you!", 280, 150, 30)
    return s


def exit_face():
    """The little sad girl face peeking over the exit box ("Sprite_1")."""
    s = Svg(150, 120)
    paint(s, ellipse(75, 70, 52, 46), "skin2", hl=(58, 50, 14, 9), shadow_dy=6)
    paint(s, path("M22,66 C20,20 50,12 75,12 C100,12 130,20 128,66 C118,44 100,36 75,36 C50,36 32,44 22,66 Z"),
          "hair2", hl=(60, 20, 14, 4))
    for x in (58, 92):
        s.add(styled(circle(x, 72, 6), fill=col("plum")))
        s.add(styled(circle(x - 2, 70, 2), fill="#FFFFFF"))
    line(s, "M62,98 Q75,88 88,98", stroke="plum", sw=4)
    paint(s, path("M100,80 C104,90 98,96 94,92 C92,88 96,84 100,80 Z"), "sky", sw=2, hl=None, shadow=0)
    return s


def app_icon(size=200, label="App"):
    s = Svg(size, size)
    paint(s, rect(6, 6, size - 12, size - 12, size * 0.2), "mint", hl=(size * 0.35, size * 0.2, size * 0.2, size * 0.06))
    icon_heart(s, size / 2, size * 0.45, size * 0.22, "rose")
    s.text(label, size / 2, size * 0.84, size * 0.16)
    return s


def policy_window():
    s = popup_frame(560, 640, "sky", face_h=566)
    s.text("Privacy", 280, 110, 60, fill="rose", stroke="plum", sw=7)
    icon_shield(s, 280, 200, 50, "white")
    for i, t in enumerate(("We care about your privacy.", "The game keeps your settings",
                           "on this device only.", "Tap the link to read more.")):
        body_text(s, t, 280, 300 + i * 40, 26)
    return s


def link_label():
    s = Svg(300, 50)
    s.text("Privacy Policy", 150, 34, 30, fill="sky", stroke="plum", sw=4)
    line(s, "M40,44 L260,44", stroke="sky", sw=3)
    return s


def new_badge():
    s = Svg(80, 44)
    paint(s, rect(3, 3, 74, 38, 19), "butter", sw=3, hl=None)
    s.text("NEW", 40, 31, 24)
    return s


def promo_frame():
    s = Svg(520, 720)
    paint(s, rect(6, 6, 508, 708, 40), "white", sw=5, hl=None, shadow=0.1)
    paint(s, rect(24, 24, 472, 672, 28), "lilac", sw=3, hl=None, shadow=0.1)
    icon_star(s, 260, 300, 90)
    s.text("New game!", 260, 520, 60)
    return s


def activity_card(label, colour, draw_icon):
    s = Svg(270, 250)
    s.add(styled(rect(6, 16, 258, 228, 38), fill=shade(colour, 0.4)))
    paint(s, rect(6, 6, 258, 228, 38), colour, sw=4, hl=(90, 34, 60, 10), shadow=0.14, shadow_dy=-7)
    paint(s, circle(135, 100, 68), "white", sw=3.5, hl=None, shadow=0.06, opacity=0.95)
    draw_icon(s, 135, 100)
    s.text(label, 135, 214, 42)
    return s


def sparkle_ring(w=300, h=96):
    """The chosen girl's highlight: a glowing ribbon with hearts."""
    s = Svg(w, h)
    paint(s, rect(10, 10, w - 20, h - 20, (h - 20) / 2), "butter", sw=4, hl=(w * 0.3, 22, w * 0.2, 5))
    s.text("Me!", w / 2, h / 2 + 14, 40, fill="white", stroke="plum")
    icon_heart(s, 40, h / 2, 16)
    icon_heart(s, w - 40, h / 2, 16)
    return s


def pedestal(w=300, h=540, colour="lilac"):
    """The frame a girl stands in on the girl selection (her tap area)."""
    s = Svg(w, h)
    s.add(styled(rect(6, 16, w - 12, h - 22, 44), fill=shade(colour, 0.3), opacity=0.5))
    paint(s, rect(6, 6, w - 12, h - 22, 44), light(colour, 0.55), outline=colour, sw=5, hl=None,
          shadow=0.05, shadow_dy=-6, opacity=0.9)
    s.add(styled(ellipse(w / 2, h - 60, w * 0.4, 26), fill=col(colour), opacity=0.5))
    return s


def podium(w=300, h=140, colour="lilac"):
    """The front of a girl's frame on the girl selection, over her waist: she stands behind
    it, so her figure ends there instead of being cut off flat. It fits the bottom of a
    pedestal of the same width."""
    s = Svg(w, h)
    d = (f"M6,26 Q{w / 2},6 {w - 6},26 L{w - 6},{h - 58} Q{w - 6},{h - 14} {w - 50},{h - 14} "
         f"L50,{h - 14} Q6,{h - 14} 6,{h - 58} Z")
    s.add(styled(path(d), fill=shade(colour, 0.3), opacity=0.5, transform="translate(0,8)"))
    paint(s, path(d), colour, outline=shade(colour, 0.3), sw=5, hl=(w * 0.32, 30, w * 0.2, 6),
          shadow=0.12, shadow_dy=-8)
    line(s, f"M24,44 Q{w / 2},26 {w - 24},44", stroke=light(colour, 0.5), sw=4, opacity=0.8)
    return s


# --- backgrounds ---------------------------------------------------------------------------

def _wall(s, wall="wall", stripe="wallStripe", floor_y=700, floor="floor"):
    s.add(f'<rect width="640" height="960" fill="{col(wall)}"/>')
    for x in range(-20, 660, 80):
        s.add(f'<rect x="{x}" y="0" width="36" height="{floor_y}" fill="{col(stripe)}"/>')
    s.add(f'<rect x="0" y="{floor_y}" width="640" height="{960 - floor_y}" fill="{col(floor)}"/>')
    s.add(f'<rect x="0" y="{floor_y - 14}" width="640" height="22" fill="{shade(floor, 0.25)}"/>')
    s.add(f'<rect x="0" y="{floor_y - 14}" width="640" height="8" fill="{light(floor, 0.3)}"/>')
    for x in range(0, 700, 120):
        s.add(f'<path d="M{x},{floor_y + 8} L{x - 90},960" stroke="{shade(floor, 0.12)}" stroke-width="3"/>')


def _mirror(s, cx, cy, rx, ry, frame="gold"):
    paint(s, ellipse(cx, cy, rx + 22, ry + 22), frame, sw=5, hl=(cx - rx * 0.5, cy - ry * 0.8, rx * 0.2, 10))
    paint(s, ellipse(cx, cy, rx, ry), "mirror", sw=4, hl=None, shadow=0.06, shadow_dy=-8)
    for k in (0, 1):
        s.add(f'<path d="M{cx - rx * 0.6 + k * 50},{cy - ry * 0.3} L{cx - rx * 0.2 + k * 50},{cy - ry * 0.75}" '
              f'stroke="#FFFFFF" stroke-width="{14 - 6 * k}" stroke-linecap="round" opacity="0.7"/>')


def _bulbs(s, y, x0=60, x1=580, n=7):
    line(s, f"M{x0 - 30},{y - 20} Q320,{y + 30} {x1 + 30},{y - 20}", stroke="plum", sw=3)
    for i in range(n):
        x = x0 + (x1 - x0) * i / (n - 1)
        t = i / (n - 1)
        yy = y - 20 + 50 * 4 * t * (1 - t) * 0.5 + 6
        paint(s, circle(x, yy + 14, 13), ("butter", "mint", "blush", "sky")[i % 4], sw=3,
              hl=(x - 4, yy + 9, 4, 3), shadow=0.1)


def _plant(s, x, y, pot="rose"):
    for a, l in ((-30, 90), (-8, 110), (14, 100), (36, 80)):
        t = math.radians(a - 90)
        ex, ey = x + l * math.cos(t), y + l * math.sin(t)
        paint(s, path(f"M{x},{y} Q{x + (ex - x) * 0.3 - 20},{y + (ey - y) * 0.6} {ex},{ey} "
                      f"Q{x + (ex - x) * 0.7 + 20},{y + (ey - y) * 0.4} {x},{y} Z"), "teal", sw=3, hl=None)
    paint(s, path(f"M{x - 38},{y} L{x + 38},{y} L{x + 28},{y + 70} L{x - 28},{y + 70} Z"), pot, sw=4,
          hl=(x - 18, y + 18, 6, 18))


def bg_main():
    s = Svg(640, 960)
    _wall(s, floor_y=720)
    _bulbs(s, 40)
    _mirror(s, 320, 420, 230, 250)
    _plant(s, 70, 650)
    _plant(s, 570, 650, "sky")
    s.add(styled(ellipse(320, 860, 300, 60), fill=shade("floor", 0.15), opacity=0.5))
    return s


def bg_selection():
    s = Svg(640, 960)
    _wall(s, "wardrobe", light("lilac", 0.3), 760, "floor")
    # no garland: the home arrow and the title ribbon would hide it in part
    for x in (165, 475):  # under the girls' frames, which stand on the floor
        s.add(styled(ellipse(x, 786, 140, 16), fill=shade("floor", 0.2), opacity=0.6))
    for x, y, r in ((40, 200, 16), (600, 220, 14), (320, 176, 18)):
        icon_star(s, x, y, r, "white")
    return s


def bg_level():
    s = Svg(640, 960)
    _wall(s, "mint", light("mint", 0.4), 800, "wood")
    # no garland, and hearts only where no button, card or girl covers them
    for x, y, r in ((60, 748, 14), (150, 766, 10), (490, 766, 10), (580, 748, 14)):
        icon_heart(s, x, y, r, "white")
    return s


def bg_spa():
    s = Svg(640, 960)
    _wall(s, "tile", light("tile", 0.5), 700, "sky")
    for y in range(60, 700, 80):
        s.add(f'<path d="M0,{y} L640,{y}" stroke="{shade("tile", 0.1)}" stroke-width="3"/>')
    # basin behind the girl and shelves with bottles
    paint(s, rect(60, 140, 520, 26, 12), "wood", sw=4, hl=None)
    for i, (x, c) in enumerate(((100, "rose"), (160, "lilac"), (220, "mint"), (420, "butter"), (480, "sky"), (540, "blush"))):
        h = 70 + (i % 3) * 14
        paint(s, rect(x - 22, 140 - h, 44, h, 14), c, sw=4, hl=(x - 8, 140 - h + 18, 5, 14))
        paint(s, rect(x - 9, 140 - h - 18, 18, 20, 4), "white", sw=3, hl=None, shadow=0)
    paint(s, path("M120,690 L520,690 L490,790 C470,830 170,830 150,790 Z"), "white", sw=5,
          hl=(200, 720, 60, 10), shadow=0.12, shadow_dy=-10)
    paint(s, rect(100, 672, 440, 34, 17), "silver", sw=4, hl=(220, 680, 90, 5))
    _plant(s, 590, 620, "mint")
    for x, y, r in ((70, 420, 26), (100, 470, 16), (560, 380, 22), (590, 430, 14)):
        s.add(styled(circle(x, y, r), fill="#FFFFFF", opacity=0.6, stroke=col("sky"), stroke_width=3))
    return s


def bg_vanity():
    s = Svg(640, 960)
    _wall(s, "blush", light("blush", 0.35), 740, "wood")
    _bulbs(s, 40)
    _mirror(s, 320, 400, 250, 280, "rose")
    paint(s, rect(0, 720, 640, 60, 10), "wood", sw=4, hl=(180, 730, 120, 6))
    for x, c in ((90, "lilac"), (540, "mint")):
        paint(s, rect(x - 26, 640, 52, 80, 16), c, sw=4, hl=(x - 10, 660, 6, 18))
        paint(s, rect(x - 10, 620, 20, 22, 5), "gold", sw=3, hl=None, shadow=0)
    return s


def bg_wardrobe():
    s = Svg(640, 960)
    _wall(s, "wardrobe", light("wardrobe", 0.45), 760, "wood")
    paint(s, rect(30, 110, 580, 20, 10), "gold", sw=4, hl=None)
    for i, (x, c) in enumerate(((80, "rose"), (150, "sky"), (220, "butter"), (420, "mint"), (490, "lilac"), (560, "coral"))):
        line(s, f"M{x},{130} l0,24", stroke="plum", sw=3)
        paint(s, path(f"M{x - 34},{160} L{x + 34},{160} L{x + 44},{330 + (i % 2) * 40} L{x - 44},{330 + (i % 2) * 40} Z"),
              c, sw=4, hl=(x - 16, 190, 6, 30))
    _plant(s, 590, 680, "lilac")
    return s


BACKGROUNDS = {"main": bg_main, "selection": bg_selection, "level": bg_level, "spa": bg_spa,
               "salon": lambda: bg_main(), "vanity": bg_vanity, "wardrobe": bg_wardrobe}


def gate_panel():
    """The grown-ups' check before a link leaves the game: a title, room for the question and a
    keypad of nine digits below it."""
    s = popup_frame(560, 680, "mint", depth=0.35)
    s.text("Grown-ups only", 280, 96, 50, fill="rose", stroke="plum", sw=7)
    return s
