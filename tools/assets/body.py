"""The girls' shared build: one pose, one set of proportions, every layer drawn on the
same 400 x 480 canvas (SVG units, y down; the canvas bottom is her waist). Colours and the
few face features that differ come from a Girl. Items (make-up, accessories, hair) use
the anchor boxes below so one item image fits both girls."""

from dataclasses import dataclass

from svg import (Svg, circle, ellipse, path, rect, paint, line, styled, shade, light, col,
                 group, mix)

W, H = 400, 480

# --- landmarks: where the face and body features are on the canvas (y down). Items and
# the activities place things by these; moving one means refitting every item on it.
HEAD = (200, 168)          # centre of the head
HEAD_TOP = (200, 66)       # top of the skull (caps sit on the hair above it)
HAIRLINE_Y = 132           # where a fringe ends and the forehead starts
EYES = ((160, 190), (240, 190))
EYE_R = (21, 25)           # eye-white radii
IRIS_R = 17                # iris radius; the iris sits IRIS_DY below the eye's centre
IRIS_DY = 2
BROWS_Y = 148              # brows' highest point
NOSE = (200, 218)          # tip of the nose
MOUTH = (200, 246)
CHEEKS = ((138, 228), (262, 228))
EARS = ((111, 188), (289, 188))            # ear centres
EARLOBES = ((107, 210), (293, 210))        # where an earring hangs
NECK = (200, 300)          # middle of the neck's base (where a necklace lies)
SHOULDERS = ((104, 330), (296, 330))
# The face's features (eyes with their lashes, nose, mouth) in one box (left, top, right,
# bottom): no tool's path and no particle stream enters it; `scene_box` places it in a scene.
FACE_BOX = (EYES[0][0] - EYE_R[0] - 3, EYES[0][1] - EYE_R[1] - 7,
            EYES[1][0] + EYE_R[0] + 3, MOUTH[1] + 16)

HEAD_D = ("M200,66 C256,66 292,108 292,168 C292,224 254,264 200,266 "
          "C146,264 108,224 108,168 C108,108 144,66 200,66 Z")
NECK_D = "M176,236 L224,236 L226,298 C214,308 186,308 174,298 Z"
# a child's torso: short sloping shoulders, a straight body to the waist (canvas bottom)
TORSO_D = ("M174,294 C162,310 134,312 112,320 C96,326 88,342 88,362 C92,400 104,440 114,480 "
           "L286,480 C296,440 308,400 312,362 C312,342 304,326 288,320 C266,312 238,310 226,294 Z")


def ear_d(side):
    """An ear (side -1 left, 1 right): rim from the temple round to the lobe."""
    def X(v):
        return 200 + side * (v - 200)
    return (f"M{X(114)},{170} C{X(104)},{162} {X(92)},{168} {X(93)},{184} "
            f"C{X(94)},{198} {X(100)},{212} {X(107)},{213} C{X(112)},{214} {X(116)},{208} {X(116)},{200} Z")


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
    hair_wet: str    # her hair's colour when wet: darker, the same hue
    iris: str
    lip: str
    top: str
    freckles: bool
    brow_tilt: float  # degrees a brow turns up at its outer end


GIRLS = {
    "girl1": Girl("girl1", "skin1", "skin1Shade", "hair1", "hair1Light", "hair1Wet", "iris1", "lip1",
                  "top1", False, 2),
    "girl2": Girl("girl2", "skin2", "skin2Shade", "hair2", "hair2Light", "hair2Wet", "iris2", "lip2",
                  "top2", True, -2),
}


# Items fly to the girl at a fixed scale (0.6 for hair and make-up, 0.3 for accessories)
# and then show on her at her own scale (about 0.9 in the activities). Drawing those images
# at a higher density, with their target sprites scaled down to match, makes the flight end
# at the size the item then has on her, with no jump.
DENSITY = {"hair": 1.5, "makeup": 1.5, "dress": 3.0}


def canvas(density=1):
    return Svg(W, H, density)


def silhouette_black(sw=1):
    """Head, ears, neck, torso and arms as black shapes for a mask (hides back hair there).
    The stroke stays inside the outlines' width, so hair meets the outline with no seam."""
    parts = [HEAD_D, NECK_D, TORSO_D, ear_d(-1), ear_d(1), arm_d(-1), arm_d(1)]
    return "".join(f'<path d="{d}" fill="#000" stroke="#000" stroke-width="{sw}"/>' for d in parts)


def ears_black(grow=3):
    """The ears as black shapes, grown by their outline: hair is cut away there, so the ears
    show in front of it (the hair reads as tucked behind them)."""
    return "".join(f'<path d="{ear_d(side)}" fill="#000" stroke="#000" stroke-width="{2 * grow}"/>'
                   for side in (-1, 1))


def ear_mask(svg):
    return svg.mask(f'<rect width="{W}" height="{H}" fill="#fff"/>' + ears_black())


def back_mask(svg):
    """Mask that keeps everything outside the girl's head and body."""
    return svg.mask(f'<rect width="{W}" height="{H}" fill="#fff"/>' + silhouette_black())


# --- layers ----------------------------------------------------------------------------

def arm_d(side):
    """An arm hanging from the shoulder, slightly away from the body, cut at the waist."""
    def X(v):
        return 200 + side * (v - 200)
    return (f"M{X(100)},{334} C{X(82)},{346} {X(74)},{392} {X(74)},{430} C{X(74)},{452} {X(76)},{468} {X(78)},{480} "
            f"L{X(104)},{480} C{X(102)},{456} {X(102)},{420} {X(106)},{396} C{X(108)},{384} {X(110)},{372} {X(112)},{364} Z")


def radial(svg, inner, outer, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    """A radial gradient (object units) from colour inner at the focus to outer at the rim."""
    gid = svg.uid("r")
    svg.defs.append(f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}" '
                    f'fx="{fx if fx is not None else cx}" fy="{fy if fy is not None else cy}">'
                    f'<stop offset="0" stop-color="{col(inner)}"/>'
                    f'<stop offset="1" stop-color="{col(outer)}"/></radialGradient>')
    return f"url(#{gid})"


def body(g):
    s = canvas()
    for side in (-1, 1):  # arms first, behind the torso; lit from the upper left
        paint(s, path(arm_d(side)), g.skin, shadow_dy=0, shadow_dx=5 * side, hl=None, shadow=0.16)
    paint(s, path(TORSO_D), g.skin, hl=None, shadow_dy=8)
    paint(s, path(NECK_D), g.skin, hl=None, shadow_dy=-10)
    # the head's shadow on the neck: the jaw's own curve, a little lower
    cid = s.clip(path(NECK_D))
    s.add(f'<g clip-path="url(#{cid})">'
          f'{styled(path(HEAD_D), fill=shade(g.skin, 0.2), transform="translate(0,10)")}</g>')
    for side in (-1, 1):
        paint(s, path(ear_d(side)), g.skin, hl=None, shadow_dx=3 * side, shadow_dy=0, shadow=0.16)
        x = lambda v: 200 + side * (v - 200)
        line(s, f"M{x(108)},{176} C{x(100)},{174} {x(99)},{186} {x(103)},{194} C{x(106)},{199} {x(104)},{204} {x(108)},{206}",
             stroke=shade(g.skin, 0.3), sw=3)
    paint(s, path(HEAD_D), g.skin, hl=(158, 120, 34, 20), highlight=0.35, shadow_dy=9, shadow=0.14)
    return s


NECKLINE_D = "M160,300 C174,326 226,326 240,300"


def clothes(g):
    s = canvas()
    top = g.top
    # the body narrows to the waist, so her arms hang clear of it
    d = (NECKLINE_D + " C262,306 284,314 294,322 C308,332 314,348 314,366 "
         "C310,404 298,442 288,480 L112,480 C102,442 90,404 86,366 C86,348 92,332 106,322 "
         "C116,314 138,306 160,300 Z")
    paint(s, path(d), top, hl=(146, 366, 34, 14), highlight=0.35, shadow_dy=10)
    # a fold line at each side, so the top reads as cloth on a round body
    for side in (-1, 1):
        x = lambda v: 200 + side * (v - 200)
        line(s, f"M{x(124)},{404} C{x(128)},{430} {x(128)},{456} {x(126)},{478}", stroke=shade(top, 0.22), sw=3,
             opacity=0.7)
    # puffed sleeves over the shoulders
    for side in (-1, 1):
        cx = 200 + side * 98
        paint(s, ellipse(cx, 348, 32, 28), top, hl=(cx - 8 * side, 336, 12, 7), shadow_dy=6)
        line(s, f"M{cx - 22},{366} Q{cx},{376} {cx + 22},{366}", stroke=shade(top, 0.3), sw=3)
    if g.key == "girl1":
        # a little bow at the neckline and a row of dots
        paint(s, path("M200,334 L178,322 L180,346 Z"), "rose", hl=None, sw=3)
        paint(s, path("M200,334 L222,322 L220,346 Z"), "rose", hl=None, sw=3)
        paint(s, circle(200, 334, 6), "rose", hl=None, sw=3)
        for x, y in ((140, 410), (180, 436), (230, 414), (268, 444), (160, 468), (250, 470)):
            s.add(styled(circle(x, y, 5), fill=col("white"), opacity=0.7))
    else:
        # a round white collar
        for sx in (1, -1):
            d = (f"M200,328 C{200 + sx * 6},350 {200 + sx * 40},356 {200 + sx * 54},334 "
                 f"C{200 + sx * 58},324 {200 + sx * 50},308 {200 + sx * 42},302 "
                 f"C{200 + sx * 32},320 {200 + sx * 18},328 200,328 Z")
            paint(s, path(d), "white", hl=None, sw=3, shadow_dy=4)
        line(s, "M150,410 L250,410", stroke=light(top, 0.5), sw=6)
    return s


def face(g):
    s = canvas()
    nx, ny = NOSE
    # nose: a soft shadow on its shaded side and a small highlight, no hard line
    s.add(styled(path(f"M{nx + 2},{ny - 18} C{nx + 8},{ny - 8} {nx + 9},{ny - 2} {nx + 4},{ny + 2} "
                      f"C{nx + 1},{ny + 4} {nx - 3},{ny + 3} {nx - 5},{ny + 1} "
                      f"C{nx + 1},{ny} {nx + 4},{ny - 6} {nx + 2},{ny - 18} Z"),
                 fill=shade(g.skin, 0.3), opacity=0.75))
    s.add(styled(ellipse(nx - 3, ny - 4, 2.2, 3.2), fill="#FFFFFF", opacity=0.45))
    # natural cheek warmth, inside her outline whatever hair is beside it
    def cheeks(s):
        for cx, cy in CHEEKS:
            s.add(styled(ellipse(cx, cy + 2, 20, 11), fill=mix(g.skin, "rose", 0.35), opacity=0.35))
        if g.freckles:
            for cx, cy in CHEEKS:
                for dx, dy in ((-8, -6), (0, -9), (8, -5), (-3, 2), (6, 3)):
                    s.add(styled(circle(cx + dx, cy + dy, 1.7), fill=shade(g.skin_shade, 0.15),
                                 opacity=0.75))
        else:
            s.add(styled(circle(244, 240, 2.6), fill=shade(g.skin_shade, 0.4)))  # beauty mark
    group(s, cheeks, clip=face_clip(s))
    return s


def face_clip(s):
    """A clip to the inside of her face's outline (the outline itself stays clear), for what
    is painted on her cheeks: it never shows beside her jaw when no hair covers it there."""
    cx, cy = HEAD
    return s.clip(f'<path d="{HEAD_D}" transform="translate({cx},{cy}) scale(0.97) translate({-cx},{-cy})"/>')


def brows(g):
    """Soft tapered brows, thick at the inner end, arched a little."""
    s = canvas()
    c = shade(g.hair, 0.1)
    for i, (cx, cy) in enumerate(EYES):
        side = -1 if i == 0 else 1
        x = lambda v: cx + side * v
        y0, top, y1 = BROWS_Y + 6, BROWS_Y, BROWS_Y + 4 - g.brow_tilt
        d = (f"M{x(-17)},{y0 + 3} C{x(-12)},{top - 2} {x(6)},{top - 3} {x(19)},{y1} "
             f"C{x(8)},{top + 2} {x(-8)},{top + 4} {x(-16)},{y0 + 6} Z")
        s.add(styled(path(d), fill=c, stroke=c, stroke_width=2, stroke_linejoin="round"))
    return s


def eye_white(cx, cy):
    return ellipse(cx, cy, *EYE_R)


def iris(s, cx, cy, colour, ring=None, pattern=None, pupil=True, opacity=None):
    """One iris (soft gradient, pupil, highlights) clipped to the eye opening; opacity < 1
    tints what is under it (a coloured lens over her own iris)."""
    cid = s.clip(eye_white(cx, cy))
    ix, iy, r = cx, cy + IRIS_DY, IRIS_R

    def body_fn(s):
        fill = radial(s, light(colour, 0.35), shade(colour, 0.3), cy=0.62, r=0.55)
        s.add(styled(circle(ix, iy, r), fill=fill))
        s.add(styled(circle(ix, iy, r - 1), fill="none", stroke=shade(colour, 0.45),
                     stroke_width=ring and 3 or 2))
        if pattern == "star":
            from svg import star_points, poly
            s.add(styled(poly(star_points(ix, iy, 11, 5)), fill=light(colour, 0.55), opacity=0.7))
        elif pattern == "heart":
            from svg import heart_d
            s.add(f'<path d="{heart_d(ix, iy, 8)}" fill="{light(colour, 0.6)}" opacity="0.7"/>')
        elif pattern == "rays":
            for k in range(8):
                import math
                a = math.radians(k * 45)
                s.add(f'<path d="M{ix + 5 * math.cos(a):.1f},{iy + 5 * math.sin(a):.1f} '
                      f'L{ix + 13 * math.cos(a):.1f},{iy + 13 * math.sin(a):.1f}" '
                      f'stroke="{light(colour, 0.5)}" stroke-width="2" opacity="0.8"/>')
        if pupil:
            s.add(styled(circle(ix, iy, 7.5), fill=col("night")))
        s.add(styled(circle(ix - 6, iy - 6, 5.5), fill="#FFFFFF"))
        s.add(styled(circle(ix + 6, iy + 7, 2.4), fill="#FFFFFF", opacity=0.9))
    group(s, body_fn, clip=cid, opacity=opacity)


def lash_line(s, cx, cy, side):
    """Upper lid line with three lashes at the outer corner, and a short lower line."""
    rx, ry = EYE_R
    c = col("plum")
    s.add(f'<path d="M{cx - rx - 1},{cy + 3} C{cx - rx + 2},{cy - ry - 5} {cx + rx - 2},{cy - ry - 5} '
          f'{cx + rx + 1},{cy + 3}" fill="none" stroke="{c}" stroke-width="6" stroke-linecap="round"/>')
    ex = cx + side * (rx - 1)
    for k, (dx, dy, ln) in enumerate(((0, -2, 10), (-5, -12, 9), (-11, -19, 8))):
        x0, y0 = ex + side * dx, cy + dy
        s.add(f'<path d="M{x0},{y0} q{side * ln * 0.5},{-ln * 0.2} {side * ln},{-ln * 0.75}" fill="none" '
              f'stroke="{c}" stroke-width="{4 - k * 0.6:.1f}" stroke-linecap="round"/>')
    s.add(f'<path d="M{cx + side * 6},{cy + ry - 1} Q{cx + side * 16},{cy + ry - 5} {cx + side * (rx - 1)},{cy + 9}" '
          f'fill="none" stroke="{c}" stroke-width="2.2" stroke-linecap="round" opacity="0.7"/>')


def eyes(g):
    s = canvas()
    for i, (cx, cy) in enumerate(EYES):
        s.add(styled(eye_white(cx, cy), fill="#FFFFFF"))
        iris(s, cx, cy, g.iris)
        # the upper lid's soft shadow across the eye
        cid = s.clip(eye_white(cx, cy))
        s.add(f'<g clip-path="url(#{cid})">'
              f'{styled(ellipse(cx, cy - EYE_R[1] + 2, EYE_R[0] + 2, 9), fill=col("plum"), opacity=0.14)}</g>')
        s.add(styled(eye_white(cx, cy), fill="none", stroke=col("plum"), stroke_width=2.5))
        lash_line(s, cx, cy, -1 if i == 0 else 1)
    return s


def eyes_closed(g):
    """Closed lids over the eyes: the blink, and a happy squint."""
    s = canvas()
    for i, (cx, cy) in enumerate(EYES):
        side = -1 if i == 0 else 1
        s.add(styled(ellipse(cx, cy - 1, EYE_R[0] + 5, EYE_R[1] + 5), fill=col(g.skin)))
        s.add(f'<path d="M{cx - 20},{cy + 2} Q{cx},{cy + 16} {cx + 20},{cy + 2}" fill="none" '
              f'stroke="{col("plum")}" stroke-width="6" stroke-linecap="round"/>')
        for k, (dx, ln) in enumerate(((20, 9), (13, 8), (5, 7))):
            x0 = cx + side * dx
            y0 = cy + 2 + (20 - dx) * 0.45
            s.add(f'<path d="M{x0},{y0} l{side * ln * 0.5},{ln * 0.6}" stroke="{col("plum")}" '
                  f'stroke-width="{3.6 - k * 0.5:.1f}" stroke-linecap="round"/>')
    return s


def mouth(g):
    """An open smile: lips' colour, a tongue and a top row of teeth, with dimples."""
    s = canvas()
    x, y = MOUTH
    d = f"M{x - 22},{y - 4} Q{x},{y + 24} {x + 22},{y - 4} Q{x},{y + 3} {x - 22},{y - 4} Z"
    cid = s.clip(path(d))
    s.add(styled(path(d), fill=shade(mix(g.lip, "rose", 0.2), 0.45)))
    s.add(f'<g clip-path="url(#{cid})">'
          f'{styled(ellipse(x, y + 14, 12, 7), fill=mix(g.lip, "rose", 0.5))}'
          f'{styled(path(f"M{x - 22},{y - 4} Q{x},{y + 3} {x + 22},{y - 4} L{x + 22},{y + 2} Q{x},{y + 9} {x - 22},{y + 2} Z"), fill="#FFFFFF")}'
          f'</g>')
    s.add(styled(path(d), fill="none", stroke=col("plum"), stroke_width=3, stroke_linejoin="round"))
    for side in (-1, 1):
        line(s, f"M{x + side * 23},{y - 8} q{side * 4},{3} {side * 2},{8}", stroke=shade(g.skin, 0.35), sw=2.5)
    return s


LAYERS = {
    "body": body, "clothes": clothes, "face": face, "brows": brows, "eyes": eyes,
    "eyesClosed": eyes_closed, "mouth": mouth,
}


def to_node(x, y):
    """Canvas point -> position inside the character's "MainB" node (origin at the
    canvas' bottom centre, y up)."""
    return (x - W / 2, H - y)


def to_scene(x, y, at, scale):
    """Canvas point -> scene position of a girl whose character root sits at `at` (the middle
    of her waist) with `scale`."""
    nx, ny = to_node(x, y)
    return (at[0] + nx * scale, at[1] + ny * scale)


def scene_box(box, at, scale):
    """A canvas box (left, top, right, bottom; y down) -> (left, bottom, right, top) in the
    scene of a girl placed at `at` with `scale` (y up)."""
    x0, y0 = to_scene(box[0], box[3], at, scale)
    x1, y1 = to_scene(box[2], box[1], at, scale)
    return (x0, y0, x1, y1)
