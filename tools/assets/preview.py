"""Draws a scene file as the game would show it at one frame of its timeline, as a PNG,
so the art can be looked at without the engine. It follows the node rules of
docs/formats.md (anchor, size, scale, clockwise rotation, z then file order, negative z
behind the parent, visible, opacity with cascadeOpacity, file includes) and the timeline
rules (keys, eases, hold before the first and after the last key). Particles are not drawn.

    python3 tools/assets/preview.py Main.csb out/main.png --frame 60 \
        --run Girl1=Char_G1_Main.csb@100
"""

import argparse
import base64
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import render  # noqa: E402
from svg import ROOT  # noqa: E402

SEARCH = ("Armatures", "misc", "scenes", "sounds", "starsPop", "promotion")
W, H = 640, 960


class Resources:
    def __init__(self, root):
        self.root = root
        self._uri = {}

    def resolve(self, name):
        for sp in SEARCH:
            p = os.path.join(self.root, sp, name)
            if os.path.isfile(p):
                return p
        p = os.path.join(self.root, name)
        if os.path.isfile(p):
            return p
        raise FileNotFoundError(name)

    def size(self, name):
        with open(self.resolve(name), "rb") as f:
            head = f.read(24)
        return struct.unpack(">II", head[16:24])

    def uri(self, name):
        if name not in self._uri:
            with open(self.resolve(name), "rb") as f:
                self._uri[name] = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        return self._uri[name]

    def scene(self, name):
        with open(self.resolve(name), encoding="utf-8") as f:
            return json.load(f)


# --- timeline -------------------------------------------------------------------------

def _ease(t, kind):
    if kind == "in":
        return t * t * t
    if kind == "out":
        return 1 - (1 - t) ** 3
    if kind == "inOut":
        return 4 * t * t * t if t < 0.5 else 1 - (-2 * t + 2) ** 3 / 2
    return t


def _lerp(a, b, t):
    if isinstance(a, list) or isinstance(b, list):
        a = a if isinstance(a, list) else [a, a]
        b = b if isinstance(b, list) else [b, b]
        return [x + (y - x) * t for x, y in zip(a, b)]
    return a + (b - a) * t


def value_at(keys, frame, prop):
    if frame <= keys[0]["frame"]:
        return keys[0]["value"]
    for k0, k1 in zip(keys, keys[1:]):
        if k0["frame"] <= frame < k1["frame"]:
            ease = k0.get("ease", "linear")
            if prop in ("visible", "image") or ease == "constant":
                return k0["value"]
            t = (frame - k0["frame"]) / (k1["frame"] - k0["frame"])
            return _lerp(k0["value"], k1["value"], _ease(t, ease))
    return keys[-1]["value"]


def find(tree, path):
    n = tree
    for part in [p for p in path.split("/") if p]:
        n = next((c for c in n.get("children", []) if c.get("name") == part), None)
        if n is None:
            return None
    return n


def apply_timeline(tree, timeline, frame):
    for tr in (timeline or {}).get("tracks", []):
        n = find(tree, tr["node"])
        if n is None:
            continue
        v = value_at(tr["keys"], frame, tr["property"])
        prop = tr["property"]
        if prop == "image" and n.get("type") == "button":
            prop = "normal"
        n[prop] = v


def expand(res, n, depth=0):
    """Replaces file nodes by the included roots (with the entry's fields on top)."""
    if n.get("type") == "file":
        inc = res.scene(n["file"])["root"]
        inc = expand(res, inc, depth + 1)
        merged = dict(inc)
        for k, v in n.items():
            if k not in ("type", "file", "children"):
                merged[k] = v
        merged["children"] = list(inc.get("children", [])) + list(n.get("children", []))
        merged["_included"] = n["file"]
        n = merged
    n = dict(n)
    n["children"] = [expand(res, c, depth + 1) for c in n.get("children", [])]
    return n


# --- drawing ----------------------------------------------------------------------------

def mat_mul(a, b):
    return (a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1],
            a[0] * b[2] + a[2] * b[3], a[1] * b[2] + a[3] * b[3],
            a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5])


def node_matrix(n, size):
    x, y = n.get("position", [0, 0])
    ax, ay = n.get("anchor", [0, 0] if n.get("type", "node") in ("node", "particles") else [0.5, 0.5])
    s = n.get("scale", 1)
    sx, sy = (s, s) if not isinstance(s, list) else s
    r = math.radians(-n.get("rotation", 0))  # clockwise in a y-up space
    c, si = math.cos(r), math.sin(r)
    rs = (c * sx, si * sx, -si * sy, c * sy, 0, 0)
    t = (1, 0, 0, 1, -ax * size[0], -ay * size[1])
    m = mat_mul(rs, t)
    return (m[0], m[1], m[2], m[3], m[4] + x, m[5] + y)


def content_size(res, n):
    if "size" in n:
        return n["size"]
    img = n.get("image") if n.get("type") in ("sprite", "progress") else n.get("normal")
    if img and n.get("type") in ("sprite", "progress", "button"):
        return list(res.size(img))
    if n.get("type") == "text":
        return [max(20, len(n.get("text", "")) * n.get("fontSize", 24) * 0.6), n.get("fontSize", 24) * 1.4]
    return [0, 0]


def draw(res, n, parent_m, parent_op, out, cascade):
    if not n.get("visible", True):
        return
    size = content_size(res, n)
    m = mat_mul(parent_m, node_matrix(n, size))
    own = max(0, min(255, n.get("opacity", 255))) / 255
    op = own * (parent_op if cascade else 1)
    kids = sorted(enumerate(n.get("children", [])), key=lambda ic: (ic[1].get("z", 0), ic[0]))
    child_op = op
    child_cascade = n.get("cascadeOpacity", False)
    for _, c in kids:
        if c.get("z", 0) < 0:
            draw(res, c, m, child_op, out, child_cascade)
    t = n.get("type", "node")
    img = n.get("image") if t in ("sprite", "progress") else n.get("normal") if t == "button" else None
    if img:
        flip = mat_mul(m, (1, 0, 0, -1, 0, size[1]))
        mm = mat_mul((1, 0, 0, -1, 0, H), flip)
        clip = ""
        if t == "progress":
            pct = n.get("percent", 100) / 100
            clip = f' clip-path="inset(0 {100 - pct * 100:.1f}% 0 0)"'
        out.append(f'<image transform="matrix({",".join("%.4f" % v for v in mm)})" '
                   f'width="{size[0]}" height="{size[1]}" preserveAspectRatio="none" '
                   f'opacity="{op:.3f}"{clip} href="{res.uri(img)}"/>')
    elif t == "text":
        mm = mat_mul((1, 0, 0, -1, 0, H), mat_mul(m, (1, 0, 0, -1, size[0] / 2, size[1] / 2)))
        col = n.get("textColor", [255, 255, 255])
        out.append(f'<text transform="matrix({",".join("%.4f" % v for v in mm)})" '
                   f'font-family="DejaVu Sans" font-size="{n.get("fontSize", 24)}" '
                   f'text-anchor="middle" dominant-baseline="middle" '
                   f'fill="rgb({col[0]},{col[1]},{col[2]})" opacity="{op:.3f}">'
                   f'{n.get("text", "")}</text>')
    for _, c in kids:
        if c.get("z", 0) >= 0:
            draw(res, c, m, child_op, out, child_cascade)


def render_scene(res, name, frame=0, run=(), extra=(), scale=1.0):
    """SVG text of scene `name` at `frame`; run = [(node path, character file, frame)]
    applies a character timeline to the node at that path; extra = more (file, at, z)."""
    doc = res.scene(name)
    tree = expand(res, doc["root"])
    apply_timeline(tree, doc.get("timeline"), frame)
    for path, char, f in run:
        target = find(tree, path)
        if target is not None:
            apply_timeline(target, res.scene(char).get("timeline"), f)
    body = []
    draw(res, tree, (1, 0, 0, 1, 0, 0), 1.0, body, False)
    for img, (x, y), sx, sy, rot in extra:
        tree2 = {"type": "sprite", "image": img, "position": [x, y], "scale": [sx, sy], "rotation": rot}
        draw(res, tree2, (1, 0, 0, 1, 0, 0), 1.0, body, False)
    w, h = int(W * scale), int(H * scale)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {W} {H}"><rect width="{W}" height="{H}" fill="#000"/>'
            + "".join(body) + "</svg>\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("scene")
    ap.add_argument("png")
    ap.add_argument("--frame", type=float, default=0)
    ap.add_argument("--run", action="append", default=[], help="NODE=CHARFILE@FRAME")
    ap.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    a = ap.parse_args()
    run = []
    for r in a.run:
        path, rest = r.split("=", 1)
        char, f = rest.split("@") if "@" in rest else (rest, "0")
        run.append((path, char, float(f)))
    res = Resources(a.resources)
    render.render_svg(render_scene(res, a.scene, a.frame, run), a.png, quantize=False)


if __name__ == "__main__":
    main()
