"""Item images: make-up (lips, blush, eye shadow, lenses) and accessories (necklaces,
earrings, glasses, caps), twelve of each, drawn on the girls' shared canvas inside their
category's box (body.BOXES) so each image fits both girls; plus the thumbnails, each item
shown on a rounded card."""

import math

import body
import hair
from body import BOXES, EYES, EYE_R, MOUTH, CHEEKS, EARLOBES, HEAD_D
from body import NECK as NECK_BASE
from svg import (Svg, circle, ellipse, rect, path, poly, paint, line, styled, shade, light,
                 col, mix, heart_d, star_points, group)
import ui

THUMB = {"hair": 132, "makeup": 132, "dress": 104}


KIND = {"lip": "makeup", "blush": "makeup", "eyeshade": "makeup", "lens": "makeup",
        "necklace": "dress", "earrings": "dress", "glasses": "dress", "cap": "dress"}


def boxed(kind, draw):
    """An Svg the size of kind's box (at its category's density); draw(s) paints in
    girl-canvas coordinates."""
    cx, cy, w, h = BOXES[kind]
    s = Svg(w, h, body.DENSITY[KIND[kind]])
    if kind in ("blush", "eyeshade"):  # painted on her skin: kept inside her face's outline
        inner = draw
        draw = lambda s: group(s, inner, clip=body.face_clip(s))
    group(s, draw, transform=f"translate({w / 2 - cx},{h / 2 - cy})")
    return s


# --- lips ------------------------------------------------------------------------------------

LIPS = [("lipRed", "classic"), ("lipPink", "gloss"), ("lipCoral", "full"), ("lipBerry", "matte"),
        ("lipNude", "classic"), ("lipPlum", "ombre"), ("lipPeach", "gloss"), ("lipRose", "heart"),
        ("lipCherry", "full"), ("lipMauve", "glitter"), ("lipOrange", "smile"), ("lipGloss", "glitter")]


def lips(i):
    c, kind = LIPS[i]
    x, y = MOUTH

    def draw(s):
        w = 28 if kind != "full" else 31
        up = 10 if kind != "full" else 12
        low = 16 if kind != "full" else 19
        if kind == "heart":
            w, up, low = 22, 12, 18
        bow = 5 if kind != "smile" else 3
        corner = -2 if kind == "smile" else 0
        upper = (f"M{x - w},{y + corner} C{x - w * 0.6},{y - up} {x - w * 0.25},{y - up - 2} {x},{y - up + bow} "
                 f"C{x + w * 0.25},{y - up - 2} {x + w * 0.6},{y - up} {x + w},{y + corner} "
                 f"C{x + w * 0.4},{y + 3} {x - w * 0.4},{y + 3} {x - w},{y + corner} Z")
        lower = (f"M{x - w},{y + corner} C{x - w * 0.4},{y + 4} {x + w * 0.4},{y + 4} {x + w},{y + corner} "
                 f"C{x + w * 0.7},{y + low} {x - w * 0.7},{y + low} {x - w},{y + corner} Z")
        top_c = shade(c, 0.15) if kind in ("ombre",) else c
        paint(s, path(upper), top_c, sw=3, hl=None, shadow=0.12, shadow_dy=-3)
        low_c = light(c, 0.3) if kind == "ombre" else c
        paint(s, path(lower), low_c, sw=3, hl=(x - w * 0.25, y + low * 0.45, w * 0.28, 3.5),
              highlight=0.9 if kind in ("gloss", "glitter") else 0.4 if kind != "matte" else 0, shadow=0.12)
        line(s, f"M{x - w + 3},{y + corner + 1} C{x - w * 0.4},{y + 4} {x + w * 0.4},{y + 4} {x + w - 3},{y + corner + 1}",
             stroke=shade(c, 0.5), sw=2.5)
        if kind == "glitter":
            for k, (dx, dy) in enumerate(((-14, 6), (-4, 10), (8, 7), (16, 4), (-10, -5), (10, -5), (2, 12))):
                s.add(styled(circle(x + dx, y + dy, 1.6), fill="#FFFFFF", opacity=0.9))
        if kind == "gloss":
            s.add(styled(ellipse(x + 8, y - 6, 5, 2), fill="#FFFFFF", opacity=0.7))
    return boxed("lip", draw)


# --- blush -----------------------------------------------------------------------------------

BLUSH = [("rose", "round"), ("coral", "oval"), ("blush", "round"), ("lilac", "hearts"),
         ("peach", "lines"), ("lipPink", "oval"), ("butter", "stars"), ("lipCoral", "round"),
         ("lipMauve", "lines"), ("rose", "hearts"), ("lipPeach", "sparkle"), ("lipRose", "sparkle")]


def blush(i):
    c, kind = BLUSH[i]

    def draw(s):
        for cx, cy in CHEEKS:
            if kind == "round":
                s.add(styled(ellipse(cx, cy, 22, 15), fill=col(c), opacity=0.55))
                s.add(styled(ellipse(cx, cy, 14, 9), fill=col(c), opacity=0.35))
            elif kind == "oval":
                s.add(styled(ellipse(cx, cy - 2, 28, 11), fill=col(c), opacity=0.5,
                             transform=f"rotate({-14 if cx < 200 else 14} {cx} {cy})"))
            elif kind == "hearts":
                s.add(f'<path d="{heart_d(cx, cy, 13)}" fill="{col(c)}" opacity="0.8"/>')
                s.add(styled(ellipse(cx, cy, 24, 14), fill=col(c), opacity=0.25))
            elif kind == "lines":
                s.add(styled(ellipse(cx, cy, 24, 14), fill=col(c), opacity=0.35))
                for k in (-10, 0, 10):
                    line(s, f"M{cx + k - 4},{cy + 6} L{cx + k + 4},{cy - 6}", stroke=shade(c, 0.3), sw=3, opacity=0.8)
            elif kind == "stars":
                s.add(styled(ellipse(cx, cy, 24, 14), fill=col("rose"), opacity=0.3))
                s.add(styled(poly(star_points(cx, cy, 12, 5)), fill=col(c), stroke=col("plum"), stroke_width=2))
            else:  # sparkle
                s.add(styled(ellipse(cx, cy, 24, 15), fill=col(c), opacity=0.5))
                for dx, dy, r in ((-10, -4, 4), (8, 3, 3), (0, -8, 2.5), (12, -6, 2)):
                    s.add(styled(poly(star_points(cx + dx, cy + dy, r * 1.6, r * 0.5, 4, 0)), fill="#FFFFFF", opacity=0.95))
    return boxed("blush", draw)


# --- eye shadow ------------------------------------------------------------------------------

SHADOW = [("lilac", "soft"), ("sky", "soft"), ("mint", "wing"), ("rose", "soft"), ("gold", "glitter"),
          ("plum", "smoky"), ("coral", "wing"), ("teal", "duo"), ("butter", "glitter"), ("lipBerry", "smoky"),
          ("peach", "duo"), ("lipPink", "wing")]


def eyeshade(i):
    c, kind = SHADOW[i]

    def draw(s):
        for k, (cx, cy) in enumerate(EYES):
            side = -1 if k == 0 else 1
            rx, ry = EYE_R
            top = cy - ry
            outer = cx + side * (rx + 6)
            inner = cx - side * (rx + 2)
            lift = 16 if kind != "wing" else 14  # stays under the brow
            d = (f"M{inner},{cy - 6} C{inner},{top - lift} {outer},{top - lift} {outer + side * (10 if kind == 'wing' else 0)},"
                 f"{cy - (14 if kind == 'wing' else 4)} C{cx + side * rx},{top + 2} {cx - side * rx},{top + 2} {inner},{cy - 6} Z")
            s.add(f'<path d="{d}" fill="{col(c)}" opacity="0.8"/>')
            if kind == "duo":
                d2 = (f"M{cx},{top - 4} C{cx + side * 6},{top - 22} {outer},{top - 20} {outer},{cy - 4} "
                      f"C{cx + side * rx},{top + 2} {cx + side * 4},{top} {cx},{top - 4} Z")
                s.add(f'<path d="{d2}" fill="{shade(c, 0.35)}" opacity="0.8"/>')
            if kind == "smoky":
                s.add(f'<path d="{d}" fill="{col("night")}" opacity="0.25" transform="translate(0,4)"/>')
            if kind == "glitter":
                for dx, dy in ((-12, -6), (-2, -14), (8, -8), (14, -2), (0, -4)):
                    s.add(styled(circle(cx + side * dx, top + dy, 1.8), fill="#FFFFFF"))
    return boxed("eyeshade", draw)


# --- lenses ----------------------------------------------------------------------------------

LENSES = [("sky", None), ("mint", None), ("lilac", "star"), ("rose", "heart"), ("gold", "rays"),
          ("teal", None), ("hair2", "rays"), ("coral", "heart"), ("lipPlum", "star"), ("iris2", "rays"),
          ("butter", None), ("silver", "star")]


def lens(i):
    c, pattern = LENSES[i]

    def draw(s):
        # a tint over her own iris, exactly its size, with her pupil and highlights kept
        for cx, cy in EYES:
            body.iris(s, cx, cy, c, ring=shade(c, 0.45), pattern=pattern, opacity=0.85)
    return boxed("lens", draw)


# --- necklaces -------------------------------------------------------------------------------

NECK = [("pearls", "white"), ("heart", "rose"), ("choker", "plum"), ("star", "gold"), ("beads", "mint"),
        ("gem", "sky"), ("flower", "blush"), ("bow", "lilac"), ("pearls", "blush"), ("moon", "butter"),
        ("beads", "coral"), ("heart", "gold")]


def _chain(cx, top, sag, half):
    """A chain from one side of the neck's base, down over the chest, to the other."""
    return (f"M{cx - half},{top} C{cx - half - 8},{top + sag * 1.33} {cx + half + 8},{top + sag * 1.33} "
            f"{cx + half},{top}")


def _chain_point(cx, top, sag, half, t):
    """Point t (0..1) along _chain."""
    xs = (cx - half, cx - half - 8, cx + half + 8, cx + half)
    ys = (top, top + sag * 1.33, top + sag * 1.33, top)
    b = ((1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3)
    return sum(k * v for k, v in zip(b, xs)), sum(k * v for k, v in zip(b, ys))


def necklace(i):
    kind, c = NECK[i]
    cx = 200

    def draw(s):
        if kind == "choker":
            nx, ny = NECK_BASE
            paint(s, path(f"M{nx - 26},{ny - 1} Q{nx},{ny + 9} {nx + 26},{ny - 1} L{nx + 26},{ny + 9} "
                          f"Q{nx},{ny + 19} {nx - 26},{ny + 9} Z"), c, sw=3, hl=None)
            paint(s, poly(star_points(nx, ny + 21, 10, 4, 4, -90)), "gold", sw=2.5, hl=None, shadow=0)
            return
        # the chain comes from behind the neck and lies on the chest
        half, top, sag = 22, NECK_BASE[1] + 4, 26
        if kind in ("pearls", "beads"):
            n = 11
            for k in range(n):
                x, y = _chain_point(cx, top, sag, half, k / (n - 1))
                r = 6 if kind == "pearls" else 5.5 + (k % 2) * 1.5
                cc = c if kind == "pearls" or k % 2 else light(c, 0.5)
                paint(s, circle(x, y + sag * 0.0, r), cc, sw=2.5, hl=(x - 2, y - 2, 2, 1.5), shadow=0.12, shadow_dy=2)
            return
        line(s, _chain(cx, top, sag, half), stroke="plum", sw=5)
        line(s, _chain(cx, top, sag, half), stroke="gold" if c != "gold" else "butter", sw=2.5)
        py = top + sag + 10
        if kind == "heart":
            paint(s, path(heart_d(cx, py + 4, 15)), c, sw=3, hl=(cx - 6, py - 2, 4, 3))
        elif kind == "star":
            paint(s, poly(star_points(cx, py + 4, 17, 8)), c, sw=3, hl=(cx - 4, py - 2, 3, 2))
        elif kind == "gem":
            paint(s, poly([(cx, py - 10), (cx + 13, py + 2), (cx, py + 22), (cx - 13, py + 2)]), c, sw=3,
                  hl=(cx - 4, py, 3, 5))
        elif kind == "flower":
            for k in range(5):
                a = math.radians(k * 72 - 90)
                paint(s, circle(cx + 9 * math.cos(a), py + 4 + 9 * math.sin(a), 7), c, sw=2.5, hl=None, shadow=0.1)
            paint(s, circle(cx, py + 4, 5), "butter", sw=2.5, hl=None, shadow=0)
        elif kind == "bow":
            hair._bow(s, cx, py, c, 0.55)
        elif kind == "moon":
            paint(s, path(f"M{cx + 4},{py - 14} A16,16 0 1 0 {cx + 4},{py + 18} A12,12 0 1 1 {cx + 4},{py - 14} Z"),
                  c, sw=3, hl=None)
    return boxed("necklace", draw)


# --- earrings ----------------------------------------------------------------------------

EARR = [("hoop", "gold"), ("drop", "sky"), ("heart", "rose"), ("star", "butter"), ("pearl", "white"),
        ("tassel", "coral"), ("cherry", "lipRed"), ("moon", "silver"), ("hoop", "lilac"), ("drop", "mint"),
        ("flower", "blush"), ("gem", "teal")]


def earrings(i):
    kind, c = EARR[i]

    def draw(s):
        for k, (x, y) in enumerate(EARLOBES):
            side = -1 if k == 0 else 1
            # every earring starts on the lobe: a stud there, then what hangs from it
            paint(s, circle(x, y, 3.5), "gold", sw=2, hl=None, shadow=0)
            if kind == "hoop":
                s.add(styled(circle(x, y + 14, 14), fill="none", stroke=col("plum"), stroke_width=8))
                s.add(styled(circle(x, y + 14, 14), fill="none", stroke=col(c), stroke_width=4))
                continue
            if kind == "pearl":
                paint(s, circle(x, y + 2, 7), c, sw=2.5, hl=(x - 3, y - 1, 2.5, 2), shadow=0.15)
                continue
            line(s, f"M{x},{y} L{x},{y + 12}", stroke="plum", sw=4)
            line(s, f"M{x},{y} L{x},{y + 12}", stroke="gold", sw=2)
            py = y + 24
            if kind == "drop":
                paint(s, path(f"M{x},{py - 12} C{x + 11},{py + 2} {x + 9},{py + 14} {x},{py + 14} "
                              f"C{x - 9},{py + 14} {x - 11},{py + 2} {x},{py - 12} Z"), c, sw=2.5, hl=(x - 3, py + 2, 2.5, 4))
            elif kind == "heart":
                paint(s, path(heart_d(x, py, 11)), c, sw=2.5, hl=(x - 4, py - 3, 3, 2))
            elif kind == "star":
                paint(s, poly(star_points(x, py, 13, 6)), c, sw=2.5, hl=None)
            elif kind == "tassel":
                paint(s, path(f"M{x - 4},{py - 12} L{x + 4},{py - 12} L{x + 9},{py + 22} L{x - 9},{py + 22} Z"), c, sw=2.5, hl=None)
                paint(s, circle(x, py - 12, 5), "gold", sw=2, hl=None, shadow=0)
            elif kind == "cherry":
                line(s, f"M{x},{py - 12} L{x - 7},{py + 2} M{x},{py - 12} L{x + 7},{py + 4}", stroke="teal", sw=2.5)
                paint(s, circle(x - 7, py + 6, 7), c, sw=2.5, hl=(x - 9, py + 3, 2, 1.5))
                paint(s, circle(x + 7, py + 8, 7), c, sw=2.5, hl=(x + 5, py + 5, 2, 1.5))
            elif kind == "moon":
                paint(s, path(f"M{x + 3},{py - 12} A12,12 0 1 0 {x + 3},{py + 12} A9,9 0 1 1 {x + 3},{py - 12} Z"),
                      c, sw=2.5, hl=None)
            elif kind == "flower":
                for q in range(5):
                    a = math.radians(q * 72 - 90)
                    paint(s, circle(x + 7 * math.cos(a), py + 7 * math.sin(a), 5.5), c, sw=2, hl=None, shadow=0.1)
                paint(s, circle(x, py, 4), "butter", sw=2, hl=None, shadow=0)
            elif kind == "gem":
                paint(s, poly([(x, py - 12), (x + 9, py), (x, py + 14), (x - 9, py)]), c, sw=2.5, hl=(x - 3, py - 2, 2, 4))
    return boxed("earrings", draw)


# --- glasses ----------------------------------------------------------------------------

GLASSES = [("round", "plum", None), ("square", "rose", None), ("cat", "lilac", None),
           ("heart", "rose", "rose"), ("star", "butter", "butter"), ("round", "gold", "night"),
           ("aviator", "silver", "sky"), ("square", "teal", None), ("cat", "night", "night"),
           ("round", "mint", "mint"), ("heart", "lilac", None), ("square", "coral", "coral")]


def _lens_shape(kind, cx, cy, side):
    if kind == "round":
        return circle(cx, cy, 30)
    if kind == "square":
        return rect(cx - 32, cy - 26, 64, 52, 14)
    if kind == "cat":
        # drawn a little in and down, so the lens with its raised outer wing is centred on the eye
        cx, cy = cx - 3 * side, cy + 4
        o = side * 36
        return path(f"M{cx - 30 * side},{cy - 12} C{cx - 10 * side},{cy - 30} {cx + 10 * side},{cy - 26} {cx + o},{cy - 28} "
                    f"C{cx + 30 * side},{cy + 10} {cx + 14 * side},{cy + 26} {cx},{cy + 26} "
                    f"C{cx - 22 * side},{cy + 26} {cx - 32 * side},{cy + 8} {cx - 30 * side},{cy - 12} Z")
    if kind == "heart":
        return path(heart_d(cx, cy + 2, 30))
    if kind == "star":
        return poly(star_points(cx, cy + 2, 36, 18))
    # aviator
    return path(f"M{cx - 30},{cy - 20} L{cx + 30},{cy - 20} C{cx + 34},{cy + 6} {cx + 20},{cy + 28} {cx},{cy + 28} "
                f"C{cx - 20},{cy + 28} {cx - 34},{cy + 6} {cx - 30},{cy - 20} Z")


def glasses(i):
    kind, frame, tint = GLASSES[i]

    def draw(s):
        # temple arms to the ears, shown only over her face and ears: beyond them they run
        # behind the hair
        cid = s.clip(path(HEAD_D), path(body.ear_d(-1)), path(body.ear_d(1)))

        def arms(s):
            for k, (cx, cy) in enumerate(EYES):
                side = -1 if k == 0 else 1
                ex = cx + side * 30
                d = f"M{ex},{cy - 8} L{cx + side * 72},{cy - 12}"
                line(s, d, stroke="plum", sw=8)
                line(s, d, stroke=frame, sw=4)
        group(s, arms, clip=cid)
        for k, (cx, cy) in enumerate(EYES):
            side = -1 if k == 0 else 1
            shape = _lens_shape(kind, cx, cy, side)
            s.add(styled(shape, fill=col(tint) if tint else "#FFFFFF", opacity=0.45 if tint else 0.18))
            s.add(styled(shape, fill="none", stroke=col("plum"), stroke_width=8, stroke_linejoin="round"))
            s.add(styled(shape, fill="none", stroke=col(frame), stroke_width=4, stroke_linejoin="round"))
            s.add(f'<path d="M{cx - 14},{cy - 12} l10,-6" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
        line(s, "M188,184 Q200,176 212,184", stroke="plum", sw=8)
        line(s, "M188,184 Q200,176 212,184", stroke=frame, sw=4)
    return boxed("glasses", draw)


# --- caps and hats ---------------------------------------------------------------------------

CAPS = ["baseball", "beret", "sunhat", "crown", "beanie", "catEars", "flowers", "party", "bowBand",
        "bucket", "tophat", "tiara"]
CAP_COLOURS = ["sky", "rose", "butter", "gold", "mint", "plum", "blush", "lilac", "rose", "teal", "night", "silver"]


def cap(i):
    kind, c = CAPS[i], CAP_COLOURS[i]

    def draw(s):
        if kind == "baseball":
            paint(s, path("M96,120 C96,40 150,20 200,20 C250,20 304,40 304,120 Z"), c, hl=(160, 44, 30, 10))
            paint(s, path("M96,118 C150,104 250,104 304,118 C330,122 344,134 330,142 C290,130 110,130 70,142 C56,134 70,122 96,118 Z"),
                  shade(c, 0.15), hl=None)
            paint(s, circle(200, 22, 9), light(c, 0.4), sw=3, hl=None, shadow=0)
            paint(s, poly(star_points(200, 76, 20, 9)), "butter", sw=3, hl=None)
        elif kind == "beret":
            paint(s, path("M80,112 C60,70 130,30 210,34 C300,38 336,80 310,118 C260,100 140,100 80,112 Z"), c, hl=(160, 52, 40, 12))
            paint(s, path("M100,112 C160,100 260,100 300,112 L300,124 C260,114 150,114 100,124 Z"), shade(c, 0.2), sw=3, hl=None)
            line(s, "M210,34 l6,-16", stroke="plum", sw=6)
        elif kind == "sunhat":
            paint(s, ellipse(200, 122, 140, 32), c, hl=(140, 110, 50, 8))
            paint(s, path("M120,124 C116,60 150,34 200,34 C250,34 284,60 280,124 Z"), c, hl=(170, 56, 24, 10))
            paint(s, path("M120,104 C180,96 220,96 280,104 L282,124 C220,116 180,116 118,124 Z"), "rose", sw=3, hl=None)
            for x in (268, 286):
                paint(s, circle(x, 106, 10), "white", sw=3, hl=None, shadow=0.1)
        elif kind == "crown":
            paint(s, poly([(130, 120), (130, 50), (160, 84), (200, 36), (240, 84), (270, 50), (270, 120)]), c, hl=(170, 90, 30, 8))
            for x, gc in ((160, "rose"), (200, "sky"), (240, "mint")):
                paint(s, circle(x, 104, 8), gc, sw=3, hl=(x - 3, 101, 2.5, 2), shadow=0.1)
            for x, y in ((130, 50), (200, 36), (270, 50)):
                paint(s, circle(x, y, 7), "white", sw=3, hl=None, shadow=0)
        elif kind == "beanie":
            paint(s, path("M100,128 C96,50 150,26 200,26 C250,26 304,50 300,128 Z"), c, hl=(160, 50, 34, 12))
            paint(s, rect(92, 104, 216, 34, 14), shade(c, 0.12), hl=None)
            for x in range(110, 300, 18):
                line(s, f"M{x},{110} L{x},{132}", stroke=shade(c, 0.35), sw=3)
            paint(s, circle(200, 22, 18), "white", sw=3.5, hl=(194, 16, 5, 4))
        elif kind == "catEars":
            paint(s, path("M96,128 C96,70 150,40 200,40 C250,40 304,70 304,128 L290,128 C288,80 250,56 200,56 C150,56 112,80 110,128 Z"), c, hl=None)
            for sx in (-1, 1):
                x = 200 + sx * 64
                paint(s, poly([(x - 30, 70), (x + sx * 12, 6), (x + 30, 66)]), c, hl=None)
                paint(s, poly([(x - 16, 64), (x + sx * 8, 26), (x + 16, 62)]), "blush", sw=3, hl=None, shadow=0)
        elif kind == "flowers":
            for k in range(7):
                t = k / 6
                x = 100 + 200 * t
                y = 96 - 50 * math.sin(math.pi * t)
                fc = ("rose", "butter", "lilac", "white", "sky", "blush", "coral")[k]
                for q in range(5):
                    a = math.radians(q * 72 + k * 20)
                    paint(s, circle(x + 12 * math.cos(a), y + 12 * math.sin(a), 10), fc, sw=2.5, hl=None, shadow=0.1)
                paint(s, circle(x, y, 7), "butter" if fc != "butter" else "rose", sw=2.5, hl=None, shadow=0)
            for x in (150, 250):
                paint(s, path(f"M{x},60 q12,-16 26,-4 q-12,14 -26,4 Z"), "teal", sw=2.5, hl=None)
        elif kind == "party":
            paint(s, poly([(150, 104), (200, 16), (250, 104)]), c, hl=(190, 64, 8, 18))
            for y, stripe in ((40, "butter"), (72, "mint")):
                w = (y - 16) / 88 * 50
                s.add(f'<path d="M{200 - w},{y} L{200 + w},{y} L{200 + w + 4},{y + 12} L{200 - w - 4},{y + 12} Z" fill="{col(stripe)}"/>')
            paint(s, circle(200, 18, 10), "butter", sw=3, hl=None)
            paint(s, rect(146, 98, 108, 16, 8), "white", sw=3, hl=None, shadow=0)
        elif kind == "bowBand":
            paint(s, path("M98,140 C96,70 150,46 200,46 C250,46 304,70 302,140 L290,140 C288,84 250,60 200,60 C150,60 112,84 110,140 Z"), c, hl=None)
            hair._bow(s, 252, 60, c, 1.1)
        elif kind == "bucket":
            paint(s, path("M128,110 C128,54 150,30 200,30 C250,30 272,54 272,110 Z"), c, hl=(170, 50, 26, 10))
            paint(s, path("M128,104 L272,104 L318,138 C260,128 140,128 82,138 Z"), shade(c, 0.1), hl=None)
            for x in range(140, 270, 22):
                s.add(styled(circle(x, 74, 5), fill=col("white"), opacity=0.8))
        elif kind == "tophat":
            paint(s, rect(146, 10, 108, 110, 10), c, hl=(170, 40, 8, 30))
            paint(s, rect(146, 82, 108, 18, 0), "rose", sw=3, hl=None, shadow=0)
            paint(s, ellipse(200, 122, 96, 16), c, hl=None)
        else:  # tiara
            d = "M120,112 C150,96 250,96 280,112 L272,80 L246,96 L230,60 L212,88 L200,40 L188,88 L170,60 L154,96 L128,80 Z"
            paint(s, path(d), c, hl=None, shadow=0.1)
            for x, y, gc in ((200, 70, "rose"), (170, 84, "sky"), (230, 84, "sky")):
                paint(s, poly([(x, y - 8), (x + 6, y), (x, y + 8), (x - 6, y)]), gc, sw=2, hl=None, shadow=0)
    return boxed("cap", draw)


# --- registry --------------------------------------------------------------------------------

FOLDERS = {
    "MakeUpG1/item_0/": ("makeup", lips, "lip"),
    "MakeUpG1/item_1/": ("makeup", blush, "blush"),
    "MakeUpG1/item_2/": ("makeup", eyeshade, "eyeshade"),
    "MakeUpG1/item_3/": ("makeup", lens, "lens"),
    "dressUp/item_0/": ("dress", necklace, "necklace"),
    "dressUp/item_1/": ("dress", earrings, "earrings"),
    "dressUp/item_2/": ("dress", glasses, "glasses"),
    "dressUp/item_3/": ("dress", cap, "cap"),
}

CARD_BORDERS = ["blush", "lilac", "mint", "sky"]


def thumbnail(kind, picture, view, i, backdrop=None):
    """A card of THUMB[kind] units with `picture` (an Svg) cropped to `view` on it."""
    size = THUMB[kind]
    s = ui.card(size, size, border=CARD_BORDERS[i % 4])
    pad = size * 0.12
    if backdrop:
        backdrop(s, size)
    s.embed(picture, pad, pad * 0.8, size - 2 * pad, size - 2 * pad - 6, view)
    return s


def face_backdrop(skin="skin2"):
    """Face-coloured circle behind a make-up thumbnail, so lips and lenses read."""
    def fn(s, size):
        s.add(styled(ellipse(size / 2, size / 2 - 4, size * 0.38, size * 0.36), fill=col(skin), opacity=0.9))
    return fn


def mannequin():
    """Neutral head and shoulders for the hairstyle thumbnails."""
    s = body.canvas()
    s.add(styled(path(body.TORSO_D), fill=light("lilac", 0.5), stroke=col("plum"), stroke_width=4))
    s.add(styled(path(body.NECK_D), fill=col("peach"), stroke=col("plum"), stroke_width=4))
    s.add(styled(path(body.HEAD_D), fill=col("peach"), stroke=col("plum"), stroke_width=4))
    for cx, cy in body.EYES:
        s.add(styled(ellipse(cx, cy + 4, 7, 9), fill=col("plum")))
    line(s, "M184,240 Q200,254 216,240", stroke="plum", sw=4)
    return s


def hair_thumbnail(i):
    pic = mannequin()
    st = hair.style(i)
    pic.defs.extend(st.defs)
    pic.body.extend(st.body)
    return thumbnail("hair", pic, (40, 0, 320, 420), i)


# Thumbnail crops, in box coordinates (x, y, w, h): one cheek, one eye, one earring are
# shown large; the rest show the whole item.
THUMB_VIEW = {
    "blush": (6, -4, 64, 64),
    "eyeshade": (4, -8, 80, 80),
    "lens": (-16, -14, 68, 68),
    "earrings": (-10, 8, 82, 82),
    "necklace": (22, -8, 126, 126),
}


def _eye_parts(box, parts):
    """The left eye in box coordinates: parts from "white", "iris", "lines"."""
    def draw(s):
        cx, cy = EYES[0]
        if "white" in parts:
            s.add(styled(body.eye_white(cx, cy), fill="#FFFFFF"))
        if "iris" in parts:
            body.iris(s, cx, cy, "iris1")
        if "lines" in parts:
            s.add(styled(body.eye_white(cx, cy), fill="none", stroke=col("plum"), stroke_width=2.5))
            body.lash_line(s, cx, cy, -1)
    return boxed(box, draw)


def _stack(w, h, layers):
    out = Svg(w, h)
    for layer in layers:
        out.defs.extend(layer.defs)
        out.body.extend(layer.body)
    return out


def item_thumbnail(folder, i):
    kind, fn, box = FOLDERS[folder]
    pic, view, face = thumb_picture(folder, i)
    return thumbnail(kind, pic, view, i, face_backdrop() if face else None)


def thumb_picture(folder, i):
    """(picture, crop, wants a face backdrop) of item i as its thumbnail shows it."""
    kind, fn, box = FOLDERS[folder]
    pic = fn(i)
    cx, cy, w, h = BOXES[box]
    if box == "eyeshade":
        pic = _stack(w, h, [pic, _eye_parts(box, ("white", "iris", "lines"))])
    elif box == "lens":
        pic = _stack(w, h, [_eye_parts(box, ("white",)), pic, _eye_parts(box, ("lines",))])
    side = max(w, h)
    view = THUMB_VIEW.get(box, ((w - side) / 2, (h - side) / 2, side, side))
    return pic, view, box in ("lip", "lens", "eyeshade", "blush")
