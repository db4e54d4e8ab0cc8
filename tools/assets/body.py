"""The girls' shared build: one pose, one set of proportions, every layer drawn on the
same 400 x 480 canvas (SVG units, y down; the canvas bottom is her waist). Colours and the
few face features that differ come from a Girl. Items (make-up, accessories, hair) use
the anchor boxes below so one item image fits both girls."""

from dataclasses import dataclass

from svg import (Svg, circle, ellipse, path, rect, paint, line, styled, shade, light, col,
                 group, mix)

W, H = 400, 480
HEAD = (200, 168)          # centre of the head
EYES = ((160, 190), (240, 190))
EYE_R = (21, 25)           # eye-white radii
MOUTH = (200, 246)
CHEEKS = ((138, 228), (262, 228))
EARS = ((111, 188), (289, 188))

HEAD_D = ("M200,66 C256,66 292,108 292,168 C292,224 254,264 200,266 "
          "C146,264 108,224 108,168 C108,108 144,66 200,66 Z")
NECK_D = "M178,236 L222,236 L224,318 C214,328 186,328 176,318 Z"
TORSO_D = ("M176,306 C150,318 112,318 90,338 C74,352 70,380 70,420 L66,480 L334,480 "
           "L330,420 C330,380 326,352 310,338 C288,318 250,318 224,306 Z")

# Item boxes: (centre x, centre y, width, height) on the canvas. A target sprite sits at
# the box centre and every item of its category is drawn on a canvas of the box's size.
BOXES = {
    "lip": (200, 247, 84, 48),
    "blush": (200, 230, 200, 60),
    "eyeshade": (200, 172, 180, 72),
    "lens": (200, 192, 124, 52),
    "necklace": (200, 350, 170, 110),
    "earrings": (200, 236, 240, 100),
    "glasses": (200, 190, 250, 96),
    "cap": (200, 96, 300, 190),
}


@dataclass
class Girl:
    key: str         # "girl1" / "girl2"
    skin: str
    skin_shade: str
    hair: str
    hair_light: str
    iris: str
    lip: str
    top: str
    freckles: bool
    brow_tilt: float  # degrees a brow turns up at its outer end


GIRLS = {
    "girl1": Girl("girl1", "skin1", "skin1Shade", "hair1", "hair1Light", "iris1", "lip1",
                  "top1", False, 6),
    "girl2": Girl("girl2", "skin2", "skin2Shade", "hair2", "hair2Light", "iris2", "lip2",
                  "top2", True, -2),
}


def canvas():
    return Svg(W, H)


def silhouette_black(sw=6):
    """Head, ears, neck and torso as black shapes for a mask (hides back hair there)."""
    parts = [HEAD_D, NECK_D, TORSO_D]
    out = "".join(f'<path d="{d}" fill="#000" stroke="#000" stroke-width="{sw}"/>' for d in parts)
    for cx, cy in EARS:
        out += styled(ellipse(cx, cy, 15, 21), fill="#000", stroke="#000", stroke_width=sw)
    return out


def back_mask(svg):
    """Mask that keeps everything outside the girl's head and body."""
    return svg.mask(f'<rect width="{W}" height="{H}" fill="#fff"/>' + silhouette_black())


# --- layers ----------------------------------------------------------------------------

def body(g):
    s = canvas()
    # arms first, behind the torso
    for sx in (1, -1):
        x = lambda v: 200 + sx * (v - 200)
        d = (f"M{x(92)},346 C{x(72)},372 {x(66)},420 {x(64)},480 L{x(104)},480 "
             f"C{x(104)},430 {x(106)},396 {x(112)},372 Z")
        paint(s, path(d), g.skin, shadow_dy=0, shadow_dx=-4 * sx, hl=None)
    paint(s, path(TORSO_D), g.skin, hl=None, shadow_dy=8)
    paint(s, path(NECK_D), g.skin, hl=None, shadow_dy=-10)
    for i, (cx, cy) in enumerate(EARS):
        paint(s, ellipse(cx, cy, 15, 21), g.skin, hl=None, shadow_dx=4 if i else -4, shadow_dy=0)
        line(s, f"M{cx - 4 if i == 0 else cx + 4},{cy - 10} q{6 if i == 0 else -6},8 0,18",
             stroke=g.skin_shade, sw=3)
    paint(s, path(HEAD_D), g.skin, hl=(160, 130, 30, 18), highlight=0.3, shadow_dy=8, shadow=0.12)
    return s


def clothes(g):
    s = canvas()
    top = g.top
    d = ("M150,318 C170,352 230,352 250,318 C276,322 298,330 308,350 L316,480 L84,480 "
         "L92,350 C102,330 124,322 150,318 Z")
    paint(s, path(d), top, hl=(150, 372, 30, 14), highlight=0.35, shadow_dy=10)
    # puffed sleeves
    for sx in (1, -1):
        cx = 200 + sx * 104
        paint(s, ellipse(cx, 356, 34, 30), top, hl=(cx - 8 * sx, 344, 12, 8), shadow_dy=6)
        line(s, f"M{cx - 24},374 Q{cx},384 {cx + 24},374", stroke=shade(top, 0.3), sw=3)
    if g.key == "girl1":
        # a little bow at the neckline and a row of dots
        paint(s, path("M200,352 L178,340 L180,364 Z"), "rose", hl=None, sw=3)
        paint(s, path("M200,352 L222,340 L220,364 Z"), "rose", hl=None, sw=3)
        paint(s, circle(200, 352, 6), "rose", hl=None, sw=3)
        for x, y in ((140, 420), (180, 440), (230, 420), (270, 446), (160, 470), (250, 470)):
            s.add(styled(circle(x, y, 5), fill=col("white"), opacity=0.7))
    else:
        # a round white collar
        for sx in (1, -1):
            d = (f"M200,346 C{200 + sx * 6},366 {200 + sx * 40},372 {200 + sx * 54},350 "
                 f"C{200 + sx * 58},340 {200 + sx * 54},326 {200 + sx * 50},322 "
                 f"C{200 + sx * 36},340 {200 + sx * 18},346 200,346 Z")
            paint(s, path(d), "white", hl=None, sw=3, shadow_dy=4)
        line(s, "M150,410 L250,410", stroke=light(top, 0.5), sw=6)
    return s


def face(g):
    s = canvas()
    # nose: a soft shadow curve
    line(s, "M203,212 q6,10 -2,16", stroke=g.skin_shade, sw=4)
    # natural cheek warmth
    for cx, cy in CHEEKS:
        s.add(styled(ellipse(cx, cy + 2, 20, 11), fill=mix(g.skin, "rose", 0.35), opacity=0.35))
    if g.freckles:
        for cx, cy in CHEEKS:
            for dx, dy in ((-8, -6), (0, -9), (8, -5), (-3, 2), (6, 3)):
                s.add(styled(circle(cx + dx + (8 if cx > 200 else -8) * 0.3, cy + dy, 1.8),
                             fill=col("skin2Shade")))
                s.add(styled(circle(cx + dx, cy + dy, 1.6), fill=shade(g.skin_shade, 0.2),
                             opacity=0.7))
    else:
        s.add(styled(circle(270, 252, 2.6), fill=shade(g.skin_shade, 0.4)))  # beauty mark
    return s


def brows(g):
    s = canvas()
    for i, (cx, cy) in enumerate(EYES):
        sx = -1 if i == 0 else 1
        x0, x1 = cx - sx * 16, cx + sx * 18
        y0, y1 = cy - 40, cy - 42 - g.brow_tilt
        s.add(f'<path d="M{x0},{y0} Q{cx},{cy - 52} {x1},{y1}" fill="none" '
              f'stroke="{shade(g.hair, 0.1)}" stroke-width="7" stroke-linecap="round"/>')
    return s


def eye_white(cx, cy):
    return ellipse(cx, cy, *EYE_R)


def iris(s, cx, cy, colour, ring=None, pattern=None, pupil=True):
    """One iris (with pupil and highlights) clipped to the eye opening."""
    cid = s.clip(eye_white(cx, cy))

    def body_fn(s):
        s.add(styled(circle(cx + 1, cy + 3, 17), fill=col(colour)))
        s.add(styled(circle(cx + 1, cy + 8, 13), fill=light(colour, 0.3), opacity=0.8))
        if ring:
            s.add(styled(circle(cx + 1, cy + 3, 16), fill="none", stroke=col(ring), stroke_width=3))
        if pattern == "star":
            from svg import star_points, poly
            s.add(styled(poly(star_points(cx + 1, cy + 3, 11, 5)), fill=light(colour, 0.55), opacity=0.7))
        elif pattern == "heart":
            from svg import heart_d
            s.add(f'<path d="{heart_d(cx + 1, cy + 3, 8)}" fill="{light(colour, 0.6)}" opacity="0.7"/>')
        elif pattern == "rays":
            for k in range(8):
                import math
                a = math.radians(k * 45)
                s.add(f'<path d="M{cx + 1 + 5 * math.cos(a):.1f},{cy + 3 + 5 * math.sin(a):.1f} '
                      f'L{cx + 1 + 13 * math.cos(a):.1f},{cy + 3 + 13 * math.sin(a):.1f}" '
                      f'stroke="{light(colour, 0.5)}" stroke-width="2" opacity="0.8"/>')
        if pupil:
            s.add(styled(circle(cx + 1, cy + 3, 7.5), fill=col("night")))
        s.add(styled(circle(cx - 6, cy - 5, 5.5), fill="#FFFFFF"))
        s.add(styled(circle(cx + 6, cy + 9, 2.4), fill="#FFFFFF", opacity=0.9))
    group(s, body_fn, clip=cid)


def lash_line(s, cx, cy, side):
    rx, ry = EYE_R
    s.add(f'<path d="M{cx - rx - 2},{cy + 2} C{cx - rx + 2},{cy - ry - 4} {cx + rx - 2},{cy - ry - 4} '
          f'{cx + rx + 2},{cy + 2}" fill="none" stroke="{col("plum")}" stroke-width="6" '
          f'stroke-linecap="round"/>')
    ex = cx + side * (rx + 2)
    s.add(f'<path d="M{ex},{cy - 2} l{side * 9},-8" stroke="{col("plum")}" stroke-width="5" '
          f'stroke-linecap="round"/>')


def eyes(g):
    s = canvas()
    for i, (cx, cy) in enumerate(EYES):
        s.add(styled(eye_white(cx, cy), fill="#FFFFFF"))
        iris(s, cx, cy, g.iris)
        s.add(styled(eye_white(cx, cy), fill="none", stroke=col("plum"), stroke_width=2.5))
        lash_line(s, cx, cy, -1 if i == 0 else 1)
    return s


def eyes_closed(g):
    s = canvas()
    for i, (cx, cy) in enumerate(EYES):
        side = -1 if i == 0 else 1
        s.add(styled(ellipse(cx, cy - 1, EYE_R[0] + 5, EYE_R[1] + 5), fill=col(g.skin)))
        s.add(f'<path d="M{cx - 20},{cy + 2} Q{cx},{cy + 16} {cx + 20},{cy + 2}" fill="none" '
              f'stroke="{col("plum")}" stroke-width="6" stroke-linecap="round"/>')
        s.add(f'<path d="M{cx + side * 20},{cy + 2} l{side * 8},-5" stroke="{col("plum")}" '
              f'stroke-width="4.5" stroke-linecap="round"/>')
    return s


def mouth(g):
    s = canvas()
    x, y = MOUTH
    d = f"M{x - 22},{y - 4} Q{x},{y + 22} {x + 22},{y - 4} Q{x},{y + 4} {x - 22},{y - 4} Z"
    paint(s, path(d), mix(g.lip, "rose", 0.2), sw=3, hl=None, shadow_dy=-3)
    s.add(styled(ellipse(x, y + 6, 7, 3), fill="#FFFFFF", opacity=0.35))
    return s


LAYERS = {
    "body": body, "clothes": clothes, "face": face, "brows": brows, "eyes": eyes,
    "eyesClosed": eyes_closed, "mouth": mouth,
}


def to_node(x, y):
    """Canvas point -> position inside the character's "MainB" node (origin at the
    canvas' bottom centre, y up)."""
    return (x - W / 2, H - y)
