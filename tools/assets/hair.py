"""Hair on the girls' canvas: a hairdo is a back part (hidden where the head and body are,
so it reads as lying behind them), a cap over the skull with one of a few hairlines, front
locks over the shoulders, and extras (buns, braids, bows). The girls' own hair, the wet,
frizzy and straight stages of the hair activities, the foam and the drops, and the twelve
styles are all built from these pieces."""

import math

import body
from body import W, H, back_mask, ear_mask


def canvas():
    """A hair image: the girls' canvas at the hair density."""
    return body.canvas(body.DENSITY["hair"])
from svg import (circle, ellipse, path, paint, line, rect, styled, shade, light, col, group,
                 heart_d, mix, poly, star_points)


def mirror_d(points):
    """Closed path through points on the left half, mirrored for the right half."""
    pts = points + [(400 - x, y) for x, y in reversed(points)]
    return "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"


# The cap's side ends taper to a point over the ears (which are cut out of the hair), so no
# flat end shows beside the face.
RIGHT_TIP = "C303,214 298,224 290,228 C292,220 292,212 292,204 "
LEFT_TIP = " C108,212 108,220 110,228 C102,224 97,214 98,204 Z"


def cap_d(kind):
    outer = "M98,204 C88,118 136,46 200,46 C264,46 312,118 302,204 "
    y = body.HAIRLINE_Y
    if kind == "fringe":
        # soft rounded locks along the hairline, drawn as one curve (no gaps between them)
        pts = []
        xs = list(range(284, 115, -21))
        for i, x in enumerate(xs[1:]):
            x0 = xs[i]
            pts.append(f"C{x0 - 4},{y + 8} {x + 6},{y + 8} {x},{y - 2}")
        inner = (RIGHT_TIP + f"C290,176 288,158 284,{y - 2} " + " ".join(pts) +
                 f" C{xs[-1] - 6},{y + 4} 110,176 108,204" + LEFT_TIP)
    elif kind == "part":
        inner = (RIGHT_TIP + "C292,170 290,150 282,140 C266,104 228,84 200,80 C172,84 134,104 118,140 "
                 "C110,150 108,170 108,204" + LEFT_TIP)
    elif kind == "side":
        inner = (RIGHT_TIP + "C292,170 290,150 284,140 C272,110 256,94 238,88 C222,120 176,150 118,170 "
                 "C112,180 109,190 108,204" + LEFT_TIP)
    elif kind == "pixie":
        inner = ("L294,170 C292,150 290,140 284,132 L270,146 L262,124 L240,140 L228,118 L206,136 "
                 "L192,112 L174,136 L158,118 L146,142 L128,126 L118,150 C112,158 108,168 106,170 Z")
        outer = "M100,176 C90,110 136,44 200,44 C264,44 310,110 300,176 "
    else:  # "back": hair combed back, forehead free
        inner = (RIGHT_TIP + "C294,160 284,120 264,100 C244,84 222,80 200,80 C178,80 156,84 136,100 "
                 "C116,120 106,160 108,204" + LEFT_TIP)
    return outer + inner


def strands(s, colour, ds, sw=3, opacity=0.55):
    """Strand lines, each a shaded line with a light one beside it, so a lock reads as a
    few strands with a shine rather than a flat shape."""
    for d in ds:
        line(s, d, stroke=shade(colour, 0.35), sw=sw, opacity=opacity)
    for d in ds:
        s.add(f'<g transform="translate(5,1)">')
        line(s, d, stroke=light(colour, 0.4), sw=max(2, sw - 1), opacity=opacity * 0.8)
        s.add("</g>")


def shine(s, colour, cap):
    """The hair's one highlight: a band of light strokes across the crown, inside the cap."""
    cid = s.clip(path(cap_d(cap)))
    hl = light(colour, 0.45)
    group(s, lambda s: [line(s, d, stroke=hl, sw=w, opacity=o) for d, w, o in (
        ("M126,112 C146,84 176,70 206,68", 9, 0.55), ("M222,70 C238,72 252,78 262,86", 6, 0.45),
        ("M120,132 C128,118 136,108 146,100", 4, 0.4))], clip=cid)


def draw_hair(s, colour, back=(), cap="part", front=(), extras=None, cap_strands=True,
              back_strands=(), front_strands=()):
    """Paints one hairdo onto canvas s (an Svg of the girls' size)."""
    if back:
        m = back_mask(s)

        def back_fn(s):
            for d in back:
                paint(s, path(d), shade(colour, 0.12), hl=None, shadow_dy=10)
            strands(s, colour, back_strands)
        group(s, back_fn, mask=m)

    def front_fn(s):
        for d in front:
            paint(s, path(d), colour, hl=None, shadow_dx=-5, shadow_dy=0)
        strands(s, colour, front_strands)
        paint(s, path(cap_d(cap)), colour, hl=None, shadow_dy=-10, shadow=0.22)
        shine(s, colour, cap)
        if cap_strands:
            strands(s, colour, ["M200,50 C186,70 170,86 150,100", "M226,52 C238,66 252,80 268,96"])
        if extras:  # curls and braids too go behind the ears, where earrings hang
            extras(s)
    group(s, front_fn, mask=ear_mask(s))
    return s


# --- shapes reused by several hairdos -----------------------------------------------

LONG_BACK = ("M200,44 C296,44 326,130 326,236 C326,310 338,360 330,420 C310,432 282,428 262,410 "
             "L138,410 C118,428 90,432 70,420 C62,360 74,310 74,236 C74,130 104,44 200,44 Z")
SHOULDER_BACK = ("M200,44 C292,44 320,124 318,220 C318,268 324,300 316,322 C300,330 280,326 270,316 "
                 "L130,316 C120,326 100,330 84,322 C76,300 82,268 82,220 C80,124 108,44 200,44 Z")


def lock(x_top, y_top, x_bot, y_bot, width, side, wave=0):
    """A lock of hair from the temple down over a shoulder: side -1 left, 1 right. It stays
    narrow beside the face so it never covers the eyes or the cheeks."""
    def X(v):
        return v if side < 0 else 400 - v
    w = width
    d = (f"M{X(x_top)},{y_top} C{X(x_top - 14)},{y_top + 80} {X(x_bot + wave)},{y_bot - 90} {X(x_bot)},{y_bot} "
         f"C{X(x_bot + w * 0.5)},{y_bot + 14} {X(x_bot + w)},{y_bot + 6} {X(x_bot + w)},{y_bot - 8} "
         f"C{X(x_bot + w + wave)},{y_bot - 90} {X(x_top + 20)},{y_top + 56} {X(x_top + 16)},{y_top} Z")
    return d


LOCK_TOP = 124  # a lock starts under the cap, so its top never shows


def long_front(wave=0):
    return [lock(100, LOCK_TOP, 96, 392, 40, -1, wave), lock(100, LOCK_TOP, 96, 392, 40, 1, wave)]


# --- the girls' own hair and the activity stages --------------------------------------
#
# Each girl keeps her hairline and her clips in every stage (wet, frizzy, cut, straight):
# girl 1 her side-swept hair, girl 2 her fringe and two heart clips. The stages of the hair
# style sit on one another: the straight hair lies under the frizz and inside its outline, so
# while the frizz fades out every hair pixel stays covered; the frizz is cut at CUT_Y, its
# long ends being separate layers over it that the scissors take away.

CUT_Y = 300      # where the scissors cut the frizz: just above her shoulders
CUT_TEETH = 5    # the cut line's little zigzag, up and down of CUT_Y
ENDS_OVERLAP = 8  # the ends reach this far above the cut line, over the cut's outline


def heart_clips(s):
    for x in (118, 282):
        paint(s, path(heart_d(x, 112, 16)), "mint", sw=3, hl=(x - 5, 104, 5, 3))


def own_look(girl):
    """(hairline, clips): what a girl keeps whatever her hair's stage."""
    if girl.key == "girl1":
        return "side", None
    return "fringe", heart_clips


def with_clips(clips, extras=None):
    def fn(s):
        if extras:
            extras(s)
        if clips:
            clips(s)
    return fn


def own_hair(girl):
    s = canvas()
    draw_own(s, girl, girl.hair)
    return s


def draw_own(s, girl, c, wet=False):
    cap, clips = own_look(girl)
    sheen = wet_sheen(girl) if wet else None
    if girl.key == "girl1":
        draw_hair(s, c, back=[LONG_BACK], cap=cap, front=long_front(wave=12), extras=with_clips(clips, sheen),
                  back_strands=["M90,250 C84,300 88,350 84,400", "M310,250 C316,300 312,350 316,400"],
                  front_strands=["M112,230 C104,290 112,340 108,380", "M288,230 C296,290 288,340 292,380"])
    else:
        draw_hair(s, c, back=[SHOULDER_BACK], cap=cap,
                  front=[lock(100, LOCK_TOP, 102, 306, 34, -1), lock(100, LOCK_TOP, 102, 306, 34, 1)],
                  extras=with_clips(clips, sheen))


def wet_sheen(girl):
    """Wet hair's look: long shine streaks down the hair and a few drips."""
    def fn(s):
        for d in ("M150,54 C124,66 104,92 96,126", "M250,54 C276,66 296,92 304,126",
                  "M84,230 C80,270 84,310 88,350", "M316,230 C320,270 316,310 312,350"):
            line(s, d, stroke="wetShine", sw=5, opacity=0.7)
    return fn


def wet_own(girl):
    """Her own hairdo, wet (the hair spa, between the shower and the dryer)."""
    s = canvas()
    draw_own(s, girl, girl.hair_wet, wet=True)
    return s


def frizz_d():
    """The frizz's puffy cloud with a bumpy edge."""
    bumps = []
    cx, cy = 200, 190
    for k in range(28):
        a = math.radians(-180 + k * (360 / 28))
        r = 150 + (14 if k % 2 else -4)
        bumps.append((cx + r * 1.02 * math.cos(a), cy + r * 1.1 * math.sin(a)))
    d = "M" + " ".join(f"{x:.1f},{y:.1f}" for x, y in bumps[:1])
    for (x0, y0), (x1, y1) in zip(bumps, bumps[1:] + bumps[:1]):
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        ox, oy = (mx - cx) * 0.12, (my - cy) * 0.12
        d += f" Q{mx + ox:.1f},{my + oy:.1f} {x1:.1f},{y1:.1f}"
    return d + " Z"


FRIZZ_LOCKS = [lock(100, LOCK_TOP, 90, 350, 40, -1, 16), lock(100, LOCK_TOP, 90, 350, 40, 1, -16)]


def draw_frizz(s, girl, wet=False):
    """Dry but untamed: a puffy cloud. wet=True is the same outline dark and flat with wet
    strands (the "h1" layer that the drying fades out)."""
    c = girl.hair_wet if wet else girl.hair
    cap, clips = own_look(girl)

    def zigs(s):
        if wet:
            strands(s, c, ["M120,80 C100,120 90,170 92,220", "M280,80 C300,120 310,170 308,220",
                           "M160,60 C140,90 130,120 128,150", "M240,60 C260,90 270,120 272,150"],
                    sw=4, opacity=0.8)
            return
        for x, y, r in ((150, 84, 0), (246, 80, 1), (300, 160, 0), (96, 170, 1), (124, 60, 1),
                        (276, 60, 0)):
            line(s, f"M{x},{y} l8,-10 l6,10 l8,-10", stroke=light(c, 0.35), sw=3, opacity=0.9)
    draw_hair(s, c, back=[frizz_d()], cap=cap, cap_strands=False, front=FRIZZ_LOCKS,
              extras=with_clips(clips, zigs),
              back_strands=["M70,220 l10,14 l-8,12 l10,14", "M330,220 l-10,14 l8,12 l-10,14",
                            "M80,320 l10,12 l-6,14", "M320,320 l-10,12 l6,14"])


def frizzy(girl, wet=False):
    s = canvas()
    draw_frizz(s, girl, wet)
    return s


def cut_line(y=CUT_Y):
    """The cut's zigzag from the left edge of the canvas to the right."""
    pts = [(x, y + (CUT_TEETH if (x // 14) % 2 else -CUT_TEETH)) for x in range(0, W + 1, 14)]
    return " L".join(f"{x},{y}" for x, y in pts)


def frizzy_cut(girl):
    """The frizz after the scissors: cut along the zigzag at CUT_Y, with an outline there."""
    s = canvas()
    above = f"M0,0 L{W},0 L" + " L".join(reversed(cut_line().split(" L"))) + " Z"
    cid = s.clip(path(above))
    group(s, lambda s: draw_frizz(s, girl), clip=cid)
    # the cut's own outline, only where the hair is (the back hair is hidden by her body)
    inside = s.clip(path(frizz_d()), *[path(d) for d in FRIZZ_LOCKS])
    m = back_mask(s)
    group(s, lambda s: group(s, lambda s: line(s, "M" + cut_line()), clip=inside), mask=m)
    return s


def frizzy_ends(girl, side):
    """What the scissors cut off on one side (-1 left, 1 right): the frizz below the cut line,
    reaching a little above it so that it covers the cut's outline until it is hidden."""
    s = canvas()
    top = CUT_Y - CUT_TEETH - ENDS_OVERLAP
    x0 = 0 if side < 0 else W / 2
    cid = s.clip(rect(x0, top, W / 2, H - top))
    group(s, lambda s: draw_frizz(s, girl), clip=cid)
    return s


STRAIGHT_END = CUT_Y - 10  # the straight hair ends a little above the cut, inside the frizz


def straight(girl):
    """Sleek and straight at the cut's length, her own hairline and clips; inside the cut
    frizz's outline, so that it never shows beside the frizz before the straightening."""
    s = canvas()
    c = girl.hair
    cap, clips = own_look(girl)
    y = STRAIGHT_END
    back = (f"M200,44 C290,44 316,120 316,230 L316,{y - 4} C300,{y + 4} 280,{y + 2} 266,{y - 6} "
            f"L134,{y - 6} C120,{y + 2} 100,{y + 4} 84,{y - 4} L84,230 C84,120 110,44 200,44 Z")
    draw_hair(s, c, back=[back], cap=cap, cap_strands=False,
              front=[lock(100, LOCK_TOP, 100, y - 12, 34, -1), lock(100, LOCK_TOP, 100, y - 12, 34, 1)],
              extras=with_clips(clips),
              back_strands=["M96,240 L94,280", "M304,240 L306,280"],
              front_strands=["M116,240 L114,270", "M284,240 L286,270"])
    return s


def wet(girl, layer):
    """h1: the wet frizz itself (darker, flat); h2: shine; h3: drips at the ends."""
    s = canvas()
    if layer == 1:
        return frizzy(girl, wet=True)
    elif layer == 2:
        for d in ("M150,50 C120,64 100,90 90,124", "M250,50 C280,64 300,90 310,124",
                  "M66,220 C62,260 66,300 72,330", "M334,220 C338,260 334,300 328,330",
                  "M176,40 C164,44 152,50 142,58", "M112,250 C108,280 110,300 112,320",
                  "M288,250 C292,280 290,300 288,320"):
            line(s, d, stroke="wetShine", sw=7, opacity=0.85)
    else:
        for x, y, r in ((70, 350, 7), (92, 372, 5), (330, 350, 7), (308, 372, 5), (56, 290, 5),
                        (344, 290, 5), (120, 366, 6), (280, 366, 6), (80, 404, 5), (320, 404, 5)):
            if r:
                paint(s, path(f"M{x},{y - r * 2.2} C{x + r},{y - r * 0.6} {x + r},{y + r} {x},{y + r} "
                              f"C{x - r},{y + r} {x - r},{y - r * 0.6} {x},{y - r * 2.2} Z"),
                      "water", sw=2.5, hl=(x - r * 0.3, y - r * 0.2, r * 0.3, r * 0.5), shadow_dy=2)
    return s


def foam():
    """Shampoo foam on the hair: a cloud of bubbles over the skull (fits both girls)."""
    s = body.canvas()
    blobs = [(200, 70, 46), (150, 84, 38), (250, 84, 38), (112, 120, 32), (288, 120, 32),
             (100, 166, 26), (300, 166, 26), (176, 48, 26), (226, 46, 28), (130, 52, 22),
             (272, 54, 22), (200, 100, 30)]
    for x, y, r in blobs:
        paint(s, circle(x, y, r), "foam", sw=3, outline=mix("sky", "plum", 0.3),
              hl=(x - r * 0.35, y - r * 0.4, r * 0.3, r * 0.2), shadow=0.08, shadow_dy=5)
    for x, y, r in ((160, 60, 8), (240, 74, 6), (120, 100, 7), (286, 96, 8), (206, 40, 6),
                    (96, 196, 9), (306, 198, 8), (70, 150, 10), (334, 140, 9)):
        s.add(styled(circle(x, y, r), fill="none", stroke=col("sky"), stroke_width=2.5))
        s.add(styled(circle(x - r * 0.35, y - r * 0.35, r * 0.25), fill="#FFFFFF"))
    return s


def drops():
    s = body.canvas()
    for x, y, r in ((130, 70, 7), (180, 50, 6), (236, 58, 7), (276, 86, 6), (108, 120, 6),
                    (300, 130, 7), (96, 190, 6), (308, 200, 6), (160, 100, 5), (224, 96, 5),
                    (90, 260, 6), (312, 270, 6)):
        paint(s, path(f"M{x},{y - r * 2.2} C{x + r},{y - r * 0.6} {x + r},{y + r} {x},{y + r} "
                      f"C{x - r},{y + r} {x - r},{y - r * 0.6} {x},{y - r * 2.2} Z"),
              "water", sw=2.5, hl=(x - r * 0.3, y - r * 0.2, r * 0.3, r * 0.5), shadow_dy=2)
    return s


# --- the twelve styles ----------------------------------------------------------------

def _braid(s, colour, x0, y0, x1, y1, n, r):
    for k in range(n):
        t = k / max(1, n - 1)
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        rr = r * (1 - 0.25 * t)
        paint(s, ellipse(x, y, rr, rr * 0.8), colour, sw=3, hl=(x - rr * 0.3, y - rr * 0.3, rr * 0.3, rr * 0.2),
              shadow_dy=4)


def _tie(s, x, y, colour="rose"):
    paint(s, ellipse(x, y, 12, 7), colour, sw=3, hl=None)


def _bow(s, x, y, colour, size=1.0):
    k = size
    paint(s, path(f"M{x},{y} L{x - 30 * k},{y - 18 * k} L{x - 30 * k},{y + 18 * k} Z"), colour, sw=3, hl=None)
    paint(s, path(f"M{x},{y} L{x + 30 * k},{y - 18 * k} L{x + 30 * k},{y + 18 * k} Z"), colour, sw=3, hl=None)
    paint(s, circle(x, y, 9 * k), colour, sw=3, hl=(x - 2, y - 3, 3, 2))


def _curls(s, colour, centres, r):
    for x, y in centres:
        paint(s, circle(x, y, r), colour, sw=3, hl=(x - r * 0.3, y - r * 0.35, r * 0.35, r * 0.2), shadow_dy=6)
        line(s, f"M{x - r * 0.4},{y} a{r * 0.4},{r * 0.4} 0 1 1 {r * 0.4},{r * 0.4}",
             stroke=shade(colour, 0.3), sw=2.5, opacity=0.7)


def style_bob(s, c):
    back = ("M200,44 C296,44 318,124 318,214 C318,246 320,266 312,282 C290,292 268,288 258,276 "
            "L142,276 C132,288 110,292 88,282 C80,266 82,246 82,214 C82,124 104,44 200,44 Z")
    draw_hair(s, c, back=[back], cap="fringe",
              front=[("M98,190 C92,230 96,262 104,282 C118,290 132,286 138,278 C128,250 120,220 116,190 Z"),
                     ("M302,190 C308,230 304,262 296,282 C282,290 268,286 262,278 C272,250 280,220 284,190 Z")])


def style_ponytail(s, c):
    def tail(s):
        d = ("M286,84 C340,80 360,140 350,210 C344,270 330,320 338,370 C310,350 300,300 304,250 "
             "C308,190 312,140 280,112 Z")
        paint(s, path(d), c, hl=(330, 140, 8, 30), shadow_dx=-6, shadow_dy=0)
        strands(s, c, ["M320,120 C334,170 326,240 326,320"])
        _tie(s, 290, 96, "lilac")
    draw_hair(s, c, cap="back", extras=tail)


def style_bun(s, c):
    def bun(s):
        paint(s, circle(200, 44, 34), c, hl=(186, 30, 13, 7))
        strands(s, c, ["M178,38 C190,28 210,28 222,40", "M182,54 C194,46 210,46 220,56"])
        paint(s, ellipse(200, 72, 30, 8), "butter", sw=3, hl=None)
    draw_hair(s, c, cap="part", extras=bun)


def style_braids(s, c):
    def braids(s):
        _braid(s, c, 112, 214, 104, 400, 8, 19)
        _braid(s, c, 288, 214, 296, 400, 8, 19)
        _tie(s, 104, 414, "mint")
        _tie(s, 296, 414, "mint")
    draw_hair(s, c, cap="part", extras=braids)


def style_curls(s, c):
    def curls(s):
        _curls(s, c, [(92, 210), (86, 262), (96, 312), (112, 356), (308, 210), (314, 262),
                      (304, 312), (288, 356), (104, 150), (296, 150)], 26)
    draw_hair(s, c, back=[LONG_BACK], cap="side", extras=curls)


def style_pixie(s, c):
    draw_hair(s, c, cap="pixie", cap_strands=True,
              front=[("M102,168 C98,190 100,208 106,222 L116,214 C112,198 112,184 114,170 Z"),
                     ("M298,168 C302,190 300,208 294,222 L284,214 C288,198 288,184 286,170 Z")])


def style_long_band(s, c):
    def band(s):
        d = "M98,150 C110,80 150,60 200,60 C250,60 290,80 302,150 L290,156 C280,96 246,76 200,76 C154,76 120,96 110,156 Z"
        paint(s, path(d), "rose", sw=3, hl=(160, 70, 20, 4), shadow_dy=3)
        for x in (150, 200, 250):
            s.add(styled(circle(x, 70 if x == 200 else 74, 4), fill="#FFFFFF", opacity=0.9))
    draw_hair(s, c, back=[LONG_BACK], cap="back", front=long_front(),
              extras=band, front_strands=["M112,230 L108,380", "M288,230 L292,380"])


def style_pigtails(s, c):
    def tails(s):
        for side in (-1, 1):
            x = 200 + side * 112
            d = (f"M{x},{120} C{x + side * 70},{130} {x + side * 80},{220} {x + side * 56},{300} "
                 f"C{x + side * 40},{330} {x + side * 20},{320} {x + side * 24},{290} "
                 f"C{x + side * 40},{230} {x + side * 30},{170} {x - side * 6},{150} Z")
            paint(s, path(d), c, hl=(x + side * 40, 180, 8, 26), shadow_dx=side * -6, shadow_dy=0)
            strands(s, c, [f"M{x + side * 30},{150} C{x + side * 56},{200} {x + side * 50},{260} {x + side * 36},{300}"])
            _bow(s, x, 128, "butter", 0.6)
    draw_hair(s, c, cap="fringe", extras=tails)


def style_side_braid(s, c):
    def braid(s):
        _braid(s, c, 282, 200, 262, 410, 9, 20)
        _tie(s, 262, 426, "rose")
    draw_hair(s, c, cap="side", extras=braid)


def style_waves(s, c):
    back = ("M200,44 C300,44 330,130 330,230 C338,280 318,310 336,350 C350,380 326,420 300,420 "
            "L100,420 C74,420 50,380 64,350 C82,310 62,280 70,230 C70,130 100,44 200,44 Z")
    front = [lock(100, LOCK_TOP, 92, 400, 42, -1, 40), lock(100, LOCK_TOP, 92, 400, 42, 1, -40)]
    draw_hair(s, c, back=[back], cap="part", front=front,
              front_strands=["M114,230 C98,270 128,310 110,370", "M286,230 C302,270 272,310 290,370"])


def style_space_buns(s, c):
    def buns(s):
        for x in (122, 278):
            paint(s, circle(x, 70, 36), c, hl=(x - 12, 58, 12, 7))
            strands(s, c, [f"M{x - 20},{62} C{x - 6},{50} {x + 10},{52} {x + 22},{66}"])
        for x, y in ((100, 44), (146, 40), (256, 40), (300, 44)):
            paint(s, poly(star_points(x, y, 9, 4, 4, -90)), "butter", sw=2.5, hl=None, shadow=0)
    draw_hair(s, c, cap="fringe", extras=buns)


def style_half_up(s, c):
    def bow(s):
        _bow(s, 200, 58, "lilac", 0.9)
    draw_hair(s, c, back=[LONG_BACK], cap="part", front=long_front(wave=8), extras=bow,
              front_strands=["M112,230 C104,290 112,340 108,380", "M288,230 C296,290 288,340 292,380"])


STYLES = [
    ("bob", "sky", style_bob),
    ("ponytail", "gold", style_ponytail),
    ("bun", "hair1Light", style_bun),
    ("braids", "hair2", style_braids),
    ("curls", "lipBerry", style_curls),
    ("pixie", "lilac", style_pixie),
    ("long", "night", style_long_band),
    ("pigtails", "blush", style_pigtails),
    ("side braid", "peach", style_side_braid),
    ("waves", "teal", style_waves),
    ("space buns", "rose", style_space_buns),
    ("half up", "butter", style_half_up),
]


def style(i):
    name, colour, fn = STYLES[i]
    s = canvas()
    fn(s, col(colour) if colour in ("night",) else mix(colour, "plum", 0.05))
    return s
