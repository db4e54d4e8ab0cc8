"""Small SVG toolkit for the art generators: the palette, colour maths, a document with
defs, and the house style for a shape (fill, one soft shadow, one soft highlight, a plum
outline). Everything returns SVG text; render.py turns a document into a PNG."""

import itertools
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PALETTE_FILE = os.path.join(ROOT, "assets", "palette")
_ids = itertools.count(1)

TITLE_FONT = "Leckerli One"
TEXT_FONT = "DejaVu Sans"
OUTLINE = 4  # plum outline width, units


def load_palette(path=PALETTE_FILE):
    """Reads "name #RRGGBB" lines; '#' at the start of a line is a comment."""
    colours = {}
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) != 2 or not parts[1].startswith("#") or len(parts[1]) != 7:
                raise ValueError(f"{path}:{n}: expected 'name #RRGGBB', got {line!r}")
            colours[parts[0]] = parts[1].upper()
    return colours


P = load_palette()


def rgb(c):
    c = P.get(c, c)
    return int(c[1:3], 16), int(c[3:5], 16), int(c[5:7], 16)


def hexc(r, g, b):
    clamp = lambda v: max(0, min(255, int(round(v))))
    return "#%02X%02X%02X" % (clamp(r), clamp(g), clamp(b))


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1); a and b are palette names or #RRGGBB."""
    ra, ga, ba = rgb(a)
    rb, gb, bb = rgb(b)
    return hexc(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)


def shade(c, t=0.18):
    """A little darker, towards plum rather than black so shadows stay warm."""
    return mix(c, "plum", t)


def light(c, t=0.45):
    return mix(c, "white", t)


def col(c):
    return P.get(c, c)


def fmt(v):
    if isinstance(v, float):
        s = ("%.2f" % v).rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        out.append(f'{k}="{fmt(v)}"')
    return " ".join(out)


# --- primitive elements (geometry only; style is added by the painters below) ---

def ellipse(cx, cy, rx, ry=None):
    return f"<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry if ry is not None else rx)}/>"


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def rect(x, y, w, h, r=0):
    return f"<rect {attrs(x=x, y=y, width=w, height=h, rx=r or None, ry=r or None)}/>"


def path(d):
    return f'<path d="{d}"/>'


def poly(points):
    return path("M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points) + " Z")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_d(cx, cy, s):
    """Heart of width about 2s, centred on (cx, cy)."""
    return (f"M{fmt(cx)},{fmt(cy + s * 0.9)} "
            f"C{fmt(cx - s * 1.4)},{fmt(cy + s * 0.1)} {fmt(cx - s * 1.1)},{fmt(cy - s * 1.0)} {fmt(cx)},{fmt(cy - s * 0.45)} "
            f"C{fmt(cx + s * 1.1)},{fmt(cy - s * 1.0)} {fmt(cx + s * 1.4)},{fmt(cy + s * 0.1)} {fmt(cx)},{fmt(cy + s * 0.9)} Z")


def styled(elem, **style):
    """Adds presentation attributes to a primitive element string."""
    return elem.replace("/>", " " + attrs(**style) + "/>", 1)


class Svg:
    """One SVG document of w x h units (1 unit = 1 pixel), y down as SVG has it."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []

    def uid(self, prefix="i"):
        # one counter for every document, so documents can be embedded in each other
        return f"{prefix}{next(_ids)}"

    def embed(self, other, x, y, w, h, view=None):
        """Draws document `other` into the box (x, y, w, h); view = (vx, vy, vw, vh)
        crops it (default: all of it); the aspect ratio is kept, centred."""
        vx, vy, vw, vh = view or (0, 0, other.w, other.h)
        self.defs.extend(other.defs)
        self.body.append(f'<svg x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" '
                         f'viewBox="{fmt(vx)} {fmt(vy)} {fmt(vw)} {fmt(vh)}" overflow="hidden">'
                         f'{"".join(other.body)}</svg>')
        return self

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def clip(self, *elems):
        cid = self.uid("c")
        self.defs.append(f'<clipPath id="{cid}">{"".join(elems)}</clipPath>')
        return cid

    def mask(self, content):
        mid = self.uid("m")
        self.defs.append(f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="0" y="0" '
                         f'width="{self.w}" height="{self.h}">{content}</mask>')
        return mid

    def gradient(self, c1, c2, vertical=True):
        gid = self.uid("g")
        x2, y2 = ("0", "1") if vertical else ("1", "0")
        self.defs.append(f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
                         f'<stop offset="0" stop-color="{col(c1)}"/>'
                         f'<stop offset="1" stop-color="{col(c2)}"/></linearGradient>')
        return f"url(#{gid})"

    def text(self, txt, x, y, size, fill="white", stroke="plum", sw=None, font=TITLE_FONT,
             anchor="middle", weight=None):
        sw = sw if sw is not None else max(3, size * 0.12)
        esc = txt.replace("&", "&amp;").replace("<", "&lt;")
        self.body.append(
            f'<text {attrs(x=x, y=y, font_size=size, text_anchor=anchor, font_weight=weight)} '
            f'font-family="{font}" fill="{col(fill)}" stroke="{col(stroke)}" '
            f'stroke-width="{fmt(sw)}" stroke-linejoin="round" paint-order="stroke">{esc}</text>')
        return self

    def doc(self):
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>\n')


def paint(svg, elem, fill, outline="plum", sw=OUTLINE, shadow=0.2, shadow_dx=0, shadow_dy=6,
          highlight=0.55, hl=None, opacity=None):
    """The house style for one shape: base fill, one soft inner shadow (the shape offset
    by (shadow_dx, shadow_dy) shows as a darker rim on the far side), one soft highlight
    (an ellipse hl = (cx, cy, rx, ry) or none), then the outline on top."""
    out = [f'<g {attrs(opacity=opacity)}>']
    fillc = fill if str(fill).startswith("url(") else col(fill)
    if shadow and not str(fill).startswith("url("):
        cid = svg.clip(elem)
        out.append(styled(elem, fill=shade(fill, shadow)))
        out.append(f'<g clip-path="url(#{cid})">'
                   f'<g transform="translate({fmt(-shadow_dx)},{fmt(-shadow_dy)})">'
                   f'{styled(elem, fill=fillc)}</g>')
        if hl and highlight:
            out.append(styled(ellipse(*hl), fill="#FFFFFF", opacity=highlight * 0.6))
        out.append("</g>")
    else:
        out.append(styled(elem, fill=fillc))
        if hl and highlight:
            cid = svg.clip(elem)
            out.append(f'<g clip-path="url(#{cid})">'
                       f'{styled(ellipse(*hl), fill="#FFFFFF", opacity=highlight * 0.6)}</g>')
    if outline and sw:
        out.append(styled(elem, fill="none", stroke=col(outline), stroke_width=sw,
                          stroke_linejoin="round", stroke_linecap="round"))
    out.append("</g>")
    svg.add("".join(out))
    return svg


def line(svg, d, stroke="plum", sw=OUTLINE, opacity=None):
    svg.add(f'<path d="{d}" fill="none" stroke="{col(stroke)}" stroke-width="{fmt(sw)}" '
            f'stroke-linecap="round" stroke-linejoin="round" {attrs(opacity=opacity)}/>')
    return svg


def group(svg, body_fn, transform=None, opacity=None, clip=None, mask=None):
    """Runs body_fn(svg) and wraps what it added in one <g>."""
    start = len(svg.body)
    body_fn(svg)
    inner = "".join(svg.body[start:])
    del svg.body[start:]
    a = attrs(transform=transform, opacity=opacity)
    if clip:
        a += f' clip-path="url(#{clip})"'
    if mask:
        a += f' mask="url(#{mask})"'
    svg.add(f"<g {a}>{inner}</g>")
    return svg
