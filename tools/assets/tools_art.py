"""The salon tools the activities animate: shampoo, shower, dryer, oil, shine spray, the
rubbing hand, a towel, scissors (open and closed), the straightener (open and closed) and
a comb; plus the soft glow that marks the tool to use next. Drawn pointing up-left where
they have a working end, so a scene can turn them towards the hair."""

import math

from svg import Svg, circle, ellipse, rect, path, poly, paint, line, styled, shade, light, col


def shampoo():
    s = Svg(120, 190)
    paint(s, rect(22, 52, 76, 130, 26), "lilac", hl=(42, 90, 8, 28))
    paint(s, rect(30, 96, 60, 50, 12), "white", sw=3, hl=None, shadow=0.05)
    for x, y, r in ((50, 114, 8), (66, 124, 6), (58, 134, 5)):
        s.add(styled(circle(x, y, r), fill=col("sky"), opacity=0.8))
    paint(s, rect(40, 26, 40, 30, 8), "rose", hl=None)
    paint(s, path("M52,26 L52,10 L84,6 L86,16 L64,18 L64,26 Z"), "rose", sw=3.5, hl=None)
    return s


def shower():
    s = Svg(170, 190)
    line(s, "M40,180 C10,150 30,110 70,100", stroke="plum", sw=16)
    line(s, "M40,180 C10,150 30,110 70,100", stroke="silver", sw=9)
    paint(s, path("M62,110 L96,62 L112,74 L80,118 Z"), "silver", hl=None)
    paint(s, ellipse(118, 52, 44, 30), "sky", hl=(104, 36, 12, 6))
    s.add(f'<g transform="rotate(36 118 52)">')
    for dx in (-24, -12, 0, 12, 24):
        s.add(styled(circle(118 + dx, 66, 3.5), fill=col("plum")))
    s.add("</g>")
    return s


def dryer():
    s = Svg(190, 170)
    paint(s, path("M76,92 L100,92 L110,162 L70,162 Z"), "rose", hl=(84, 120, 4, 20))
    paint(s, rect(20, 30, 130, 70, 35), "rose", hl=(60, 46, 26, 8))
    paint(s, rect(140, 42, 40, 46, 10), shade("rose", 0.15), hl=None)
    for y in (52, 64, 76):
        line(s, f"M150,{y} L172,{y}", stroke="plum", sw=3)
    paint(s, circle(56, 65, 20), "white", sw=3.5, hl=None, shadow=0.1)
    paint(s, circle(56, 65, 8), "butter", sw=3, hl=None, shadow=0)
    return s


def oil():
    s = Svg(110, 190)
    paint(s, path("M30,86 C30,70 80,70 80,86 L86,170 C86,182 24,182 24,170 Z"), "butter", hl=(40, 120, 6, 24))
    paint(s, ellipse(55, 136, 22, 20), "gold", sw=3, hl=None, shadow=0.1)
    s.add(f'<path d="M55,124 C62,134 64,142 55,148 C46,142 48,134 55,124 Z" fill="{col("white")}" opacity="0.9"/>')
    paint(s, rect(40, 50, 30, 30, 6), "plum", sw=3, hl=None, shadow=0)
    paint(s, path("M42,52 C36,20 74,20 68,52 Z"), "night", sw=3.5, hl=(48, 34, 4, 6))
    return s


def shiner():
    s = Svg(130, 200)
    paint(s, rect(26, 70, 70, 122, 24), "mint", hl=(42, 110, 7, 26))
    for x, y in ((61, 128), (46, 150), (76, 156)):
        s.add(styled(poly([(x, y - 9), (x + 3, y - 3), (x + 9, y), (x + 3, y + 3), (x, y + 9),
                           (x - 3, y + 3), (x - 9, y), (x - 3, y - 3)]), fill="#FFFFFF"))
    paint(s, rect(42, 44, 38, 30, 6), "silver", sw=3.5, hl=None)
    paint(s, path("M46,44 L46,20 L100,20 L100,36 L80,36 L80,44 Z"), "white", sw=3.5, hl=None)
    return s


def hand():
    """An open hand with a little foam, seen from the back (fingers up)."""
    s = Svg(150, 180)
    skin = "peach"
    for x, top, h in ((52, 40, 70), (72, 26, 80), (92, 30, 76), (110, 48, 60)):
        paint(s, rect(x - 10, top, 20, h, 10), skin, sw=3.5, hl=None, shadow=0.12, shadow_dy=-4)
    paint(s, rect(22, 84, 22, 54, 11), skin, sw=3.5, hl=None, shadow=0.12)
    paint(s, path("M36,96 C36,84 124,84 124,100 L120,150 C116,166 44,166 40,150 Z"), skin, hl=(72, 118, 16, 10),
          shadow=0.12)
    paint(s, rect(40, 154, 80, 20, 7), "sky", sw=3.5, hl=None)
    for x, y, r in ((56, 34, 12), (76, 20, 14), (98, 26, 12), (66, 46, 9), (114, 44, 10), (40, 50, 8)):
        paint(s, circle(x, y, r), "white", outline="sky", sw=2.5, hl=(x - r * 0.3, y - r * 0.3, r * 0.25, r * 0.15),
              shadow=0.05)
    return s


def towel():
    s = Svg(170, 130)
    paint(s, path("M20,40 C50,20 120,20 150,40 L156,100 C120,120 50,120 14,100 Z"), "sky", hl=(60, 46, 30, 6))
    for y in (56, 76):
        line(s, f"M22,{y} C60,{y - 14} 112,{y - 14} 152,{y}", stroke="white", sw=5, opacity=0.8)
    paint(s, path("M14,100 C50,120 120,120 156,100 L156,112 C120,130 50,130 14,112 Z"), "lilac", sw=3.5, hl=None)
    return s


def scissors(closed=False):
    s = Svg(170, 170)
    a = 6 if closed else 22

    def blade(sign):
        t = math.radians(-45 + sign * a)
        ex, ey = 85 + 80 * math.cos(t), 95 + 80 * math.sin(t)
        nx, ny = -math.sin(t) * 9 * sign, math.cos(t) * 9 * sign
        paint(s, poly([(85 - nx, 95 - ny), (ex, ey), (85 + nx, 95 + ny)]), "silver", sw=3.5, hl=None, shadow=0.12)
        hx, hy = 85 - 44 * math.cos(t), 95 - 44 * math.sin(t)
        line(s, f"M85,95 L{hx:.1f},{hy:.1f}", stroke="plum", sw=12)
        line(s, f"M85,95 L{hx:.1f},{hy:.1f}", stroke="rose", sw=7)
        s.add(styled(circle(hx, hy, 15), fill="none", stroke=col("plum"), stroke_width=12))
        s.add(styled(circle(hx, hy, 15), fill="none", stroke=col("rose"), stroke_width=6))
    blade(1)
    blade(-1)
    paint(s, circle(85, 95, 6), "gold", sw=3, hl=None, shadow=0)
    return s


def straightener(closed=False):
    s = Svg(120, 210)
    gap = 0 if closed else 26
    for sx in (-1, 1):
        x = 60 + sx * (gap / 2 + 14)
        paint(s, path(f"M{x - 14},20 L{x + 14},20 L{x + 14},130 C{x + 14},150 {x + 10},196 {x},198 "
                      f"C{x - 10},196 {x - 14},150 {x - 14},130 Z"), "lilac", hl=(x - 4, 70, 3, 30))
        paint(s, rect(x - 12, 22, 24, 62, 6), "silver", sw=3, hl=None, shadow=0.1)
    paint(s, circle(60, 170, 8), "rose", sw=3, hl=None, shadow=0)
    return s


def comb():
    s = Svg(170, 70)
    paint(s, rect(10, 10, 150, 22, 10), "mint", hl=(60, 16, 30, 3))
    for x in range(20, 156, 10):
        paint(s, rect(x, 28, 6, 34, 3), "mint", sw=2.5, hl=None, shadow=0)
    return s


def glow(size=200):
    s = Svg(size, size)
    c = size / 2
    s.defs.append(f'<radialGradient id="glow"><stop offset="0.45" stop-color="{col("butter")}" stop-opacity="0.9"/>'
                  f'<stop offset="1" stop-color="{col("butter")}" stop-opacity="0"/></radialGradient>')
    s.add(f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#glow)"/>')
    return s


def arrow_hint():
    """A bouncing "tap here" pointer."""
    s = Svg(90, 110)
    paint(s, path("M45,100 L12,56 L32,56 L32,10 L58,10 L58,56 L78,56 Z"), "butter", hl=(40, 30, 5, 14))
    return s


TOOLS = {"shampoo": shampoo, "shower": shower, "dryer": dryer, "oil": oil, "shiner": shiner,
         "hand": hand, "towel": towel, "scissors": scissors, "scissorsClosed": lambda: scissors(True),
         "straightener": straightener, "straightenerClosed": lambda: straightener(True), "comb": comb,
         "glow": glow, "hint": arrow_hint}
