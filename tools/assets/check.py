#!/usr/bin/env python3
"""Checks resources/ against what the game loads: every fixed file name exists; every scene
file is well formed, names only files that exist, and holds the nodes, animations and
frames the code uses; and the asset facts the code relies on hold (burst lengths, the top
band's width, the loading picture's orientation, dialogs out of view at rest, hidden
highlights, the foam below its threshold, half-speed timelines, untouched code-owned
nodes, items that fit their boxes, interface pictures clear of their canvas edges). Prints one line per fault; exit status 1 if any.

    python3 tools/assets/check.py            # everything, sounds included
    python3 tools/assets/check.py --art      # without the sound files
"""

import argparse
import json
import os
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import names  # noqa: E402
import preview  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


class Checker:
    def __init__(self, resources):
        self.res = preview.Resources(resources)
        self.faults = []

    def fault(self, msg):
        self.faults.append(msg)

    def exists(self, name):
        try:
            self.res.resolve(name)
            return True
        except FileNotFoundError:
            return False

    # --- files ----------------------------------------------------------------------------

    def files(self, sounds):
        wanted = names.IMAGES + names.ITEMS + names.PARTICLES
        wanted += [s for s in names.SCENES if s not in names.ACTIVITY_SCENES or self.exists(s)]
        if sounds:
            wanted += names.SOUNDS
        for n in wanted:
            if not self.exists(n):
                self.fault(f"missing: {n}")

    # --- scene files -------------------------------------------------------------------------

    def scenes(self):
        for f in names.SCENES:
            if not self.exists(f):
                continue
            try:
                doc = self.res.scene(f)
            except (json.JSONDecodeError, UnicodeDecodeError) as e:
                self.fault(f"{f}: not JSON: {e}")
                continue
            if doc.get("version") != 1 or "root" not in doc:
                self.fault(f"{f}: needs version 1 and a root")
                continue
            self.tree(f, doc["root"], "root")
            self.timeline(f, doc)
            self.contract(f, doc)

    def tree(self, f, n, where, depth=0):
        for key in ("image", "normal", "pressed", "disabled", "file"):
            v = n.get(key)
            if v and not self.exists(v):
                self.fault(f"{f}: {where}.{key}: {v} not found")
        seen = set()
        for k, c in enumerate(n.get("children", [])):
            name = c.get("name", "")
            if name and name in seen:
                self.fault(f"{f}: {where}: two children named {name!r}")
            seen.add(name)
            self.tree(f, c, f"{where}.children[{k}]", depth + 1)

    def timeline(self, f, doc):
        tl = doc.get("timeline") or {}
        last = max([a["end"] for a in tl.get("animations", [])] +
                   [k["frame"] for t in tl.get("tracks", []) for k in t["keys"]] + [0])
        duration = tl.get("duration", last)
        for a in tl.get("animations", []):
            if not 0 <= a["start"] <= a["end"] <= duration:
                self.fault(f"{f}: animation {a['name']} outside 0..{duration}")
        try:
            root = preview.expand(self.res, doc["root"])
        except FileNotFoundError:
            root = doc["root"]  # a missing include is reported by tree()
        for t in tl.get("tracks", []):
            if preview.find(root, t["node"]) is None:
                self.fault(f"{f}: track on missing node {t['node']!r}")
            frames = [k["frame"] for k in t["keys"]]
            if frames != sorted(set(frames)):
                self.fault(f"{f}: {t['node']}.{t['property']}: frames not strictly increasing")
            if t["property"] == "image":
                for k in t["keys"]:
                    if not self.exists(k["value"]):
                        self.fault(f"{f}: {t['node']}: image {k['value']} not found")
        owned = names.CODE_OWNED.get(f, [])
        for t in tl.get("tracks", []):
            if any(t["node"] == p or t["node"].startswith(p + "/") for p in owned):
                self.fault(f"{f}: the timeline keys {t['node']}.{t['property']}, which the code sets")

    def contract(self, f, doc):
        if f not in names.CONTRACT:
            return
        paths, anims, frames = names.CONTRACT[f]
        tree = preview.expand(self.res, doc["root"])
        for p in paths:
            if preview.find(tree, p) is None:
                self.fault(f"{f}: no node {p!r}")
        tl = doc.get("timeline") or {}
        defined = {a["name"]: a for a in tl.get("animations", [])}
        for a in anims:
            if a not in defined:
                self.fault(f"{f}: no animation {a!r}")
        duration = tl.get("duration", max([a["end"] for a in defined.values()] + [0]))
        for fr in frames:
            if fr > duration:
                self.fault(f"{f}: frame {fr} is past the end ({duration})")
        for p in names.TAP_TARGETS.get(f, []):
            n = preview.find(tree, p)
            if n is None:
                continue
            try:
                w, h = preview.content_size(self.res, n)
            except FileNotFoundError:
                continue  # reported as a missing file
            sx, sy = self.resting_scale(doc, p, n)
            if w * abs(sx) < 88 or h * abs(sy) < 88:
                self.fault(f"{f}: {p} is {w * sx:.0f} x {h * sy:.0f}, smaller than a thumb (88 x 88)")

    @staticmethod
    def resting_scale(doc, path, n):
        """The node's smallest scale at the end of any animation (where a player taps it),
        or its own scale when no track moves it."""
        def pair(s):
            return (s, s) if not isinstance(s, list) else tuple(s)
        tl = doc.get("timeline") or {}
        track = next((t for t in tl.get("tracks", []) if t["node"] == path and t["property"] == "scale"), None)
        ends = [a["end"] for a in tl.get("animations", [])]
        if track is None or not ends:
            return pair(n.get("scale", 1))
        values = [pair(preview.value_at(track["keys"], e, "scale")) for e in ends]
        return min(v[0] for v in values), min(v[1] for v in values)

    # --- facts the code relies on --------------------------------------------------------------

    def facts(self):
        w, h = self.png_size("black.png")
        if w is not None and w * 9.8 < 640:
            self.fault(f"black.png is {w} wide: at scale 9.8 it must cover 640 (at least 66)")
        w, h = self.png_size("adLoading/bg.png")
        if w is not None and w <= h:
            self.fault("adLoading/bg.png must be landscape (it is drawn turned 90 degrees)")
        for p in names.BURSTS:
            if self.exists(p) and self.plist(p).get("duration", -1) < 0:
                self.fault(f"{p}: a burst the game only resets must have a finite duration")
        for p in names.TRAILS:
            if self.exists(p) and self.plist(p).get("duration", -1) >= 0:
                self.fault(f"{p}: a trail must emit until it is stopped (duration -1)")
        for p in names.PARTICLES:
            if self.exists(p):
                tex = self.plist(p).get("texture")
                if tex and not self.exists(tex):
                    self.fault(f"{p}: texture {tex} not found")

        self.at_rest("exitMenu.csb", "text", ["exitIn"], ["exitOut"])
        self.at_rest("exitMenuPort.csb", "text", ["exitIn"], ["exitOut"])
        self.at_rest("mainAdPort.csb", "ad", ["adIncoming"], ["adOutGoing"])
        self.at_rest("mainAdPort.csb", "modal", ["policyInComing"], ["policyOutGoing"])
        for f in ("exitMenu.csb", "exitMenuPort.csb", "mainAdPort.csb"):
            if self.exists(f):
                r = self.res.scene(f)["root"]
                if r.get("size") != [640, 960] or r.get("anchor") != [0.5, 0.5]:
                    self.fault(f"{f}: the root must be 640 x 960 with anchor (0.5, 0.5)")
                for a in self.res.scene(f).get("timeline", {}).get("animations", []):
                    if a["end"] - a["start"] > 30:
                        self.fault(f"{f}: {a['name']} lasts over 0.5 s; the gate reopens after 0.5 s")
        self.short("Main.csb", "title", 40)
        self.short("LevelSelection.csb", "ani2", 40)
        self.short("LevelSelectionG2.csb", "ani2", 40)
        self.short("Char_G1_Main.csb", "ani1", 40)
        if self.exists("Selection.csb"):
            root = self.res.scene("Selection.csb")["root"]
            for p in ("select_1", "select_2"):
                n = preview.find(root, p)
                if n is not None and n.get("visible", True):
                    self.fault(f"Selection.csb: {p} must start hidden")
        for g in (1, 2):
            spa, style, mk = f"Char_g{g}HairSpa.csb", f"Char_g{g}HairStyle.csb", f"Char_g{g}Makeup.csb"
            if self.exists(spa):
                jhag = preview.find(self.res.scene(spa)["root"], "MainB/shampo_JhagB/jhag")
                if jhag is not None and (jhag.get("opacity", 255) >= 230 or not jhag.get("visible", True)):
                    self.fault(f"{spa}: the foam must be visible with opacity below 230")
            if self.exists(style):
                root = self.res.scene(style)["root"]
                for p in ("MainB/hairB/h1", "MainB/hairB/strightHair", "MainB/hairB/hair"):
                    n = preview.find(root, p)
                    if n is not None and not n.get("visible", True):
                        self.fault(f"{style}: {p} must start visible")
            if self.exists(mk) and self.exists(spa):
                a = self.anim(mk, "anim1")
                b = self.anim(spa, "anim1")
                if a and b and (a["end"] - a["start"]) != 2 * (b["end"] - b["start"]):
                    self.fault(f"{mk}: anim1 runs at double rate and must be authored at half speed")
        self.items_fit()
        self.interface_fits()

    def at_rest(self, f, path, ins, outs):
        if not self.exists(f):
            return
        doc = self.res.scene(f)
        anims = {a["name"]: a for a in doc.get("timeline", {}).get("animations", [])}
        track = next((t for t in doc.get("timeline", {}).get("tracks", [])
                      if t["node"] == path and t["property"] == "position"), None)
        if track is None:
            self.fault(f"{f}: {path} has no position track (it must start out of view)")
            return
        at = lambda fr: preview.value_at(track["keys"], fr, "position")
        if self.in_view(at(0)):
            self.fault(f"{f}: {path} is in view at frame 0")
        for a in ins:
            if a in anims and not self.in_view(at(anims[a]["end"])):
                self.fault(f"{f}: {path} is out of view at the end of {a}")
        for a in outs:
            if a in anims and self.in_view(at(anims[a]["end"])):
                self.fault(f"{f}: {path} is still in view at the end of {a}")

    @staticmethod
    def in_view(p, margin=400):
        x, y = p
        return -margin < x < 640 + margin and -margin < y < 960 + margin

    def short(self, f, name, frames):
        a = self.anim(f, name)
        if a and a["end"] - a["start"] > frames:
            self.fault(f"{f}: {name} is longer than {frames} frames; the next call replaces it then")

    def anim(self, f, name):
        if not self.exists(f):
            return None
        return next((a for a in self.res.scene(f).get("timeline", {}).get("animations", [])
                     if a["name"] == name), None)

    def items_fit(self):
        """An item touching the edge of its image is cut off there."""
        for folder in names.ITEM_FOLDERS:
            for i in range(12):
                name = f"{folder}{i}.png"
                if not self.exists(name):
                    continue
                try:
                    edge = edge_alpha(self.res.resolve(name))
                except (ValueError, zlib.error) as e:
                    self.fault(f"{name}: cannot be read: {e}")
                    continue
                if any(a > 8 for a in edge):
                    self.fault(f"{name}: the item touches the edge of its image (cut off)")

    # Interface pictures drawn to fill the width (or the whole screen): they meet their edges.
    FILLS = ("black.png", "ui/dim.png", "ui/shelf.png", "adLoading/bg.png")
    INTERFACE = (("misc", "ui"), ("misc", "adLoading"), ("misc", "tools"), ("promotion", "exit"),
                 ("promotion", "panel"))

    def interface_fits(self):
        """An interface picture touching its canvas edge has its outline clipped there."""
        for top, folder in self.INTERFACE:
            d = os.path.join(self.res.root, top, folder)
            if not os.path.isdir(d):
                continue
            for f in sorted(os.listdir(d)):
                name = f"{folder}/{f}"
                if not f.endswith(".png") or name in self.FILLS:
                    continue
                try:
                    edge = edge_alpha(os.path.join(d, f))
                except (ValueError, zlib.error) as e:
                    self.fault(f"{name}: cannot be read: {e}")
                    continue
                if any(a > 8 for a in edge):
                    self.fault(f"{name}: the picture touches the edge of its canvas (clipped)")

    def png_size(self, name):
        if not self.exists(name):
            return None, None
        return self.res.size(name)

    def plist(self, name):
        try:
            root = ET.parse(self.res.resolve(name)).getroot()
        except ET.ParseError as e:
            self.fault(f"{name}: {e}")
            return {}
        d = root.find("dict")
        out = {}
        items = list(d) if d is not None else []
        for k, v in zip(items[::2], items[1::2]):
            if v.tag in ("real", "integer"):
                out[k.text] = float(v.text)
            elif v.tag == "string":
                out[k.text] = v.text
        return out


def edge_alpha(path):
    """The alpha values (0..255) along the border of an 8-bit RGB(A) or a palette PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, trns = 8, b"", b""
    w = h = ctype = depth = 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"tRNS":
            trns = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    if not ((ctype in (2, 6) and depth == 8) or (ctype == 3 and depth in (1, 2, 4, 8))):
        raise ValueError(f"only 8-bit RGB(A) or palette PNGs are read here (type {ctype}, depth {depth})")
    if ctype == 2:
        return [255]  # no alpha: opaque everywhere
    bpp = 4 if ctype == 6 else 1
    stride = w * 4 if ctype == 6 else (w * depth + 7) // 8
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    out = []
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if ft:
            unfilter(line, prev, ft, bpp)
        prev = line
        xs = range(w) if y in (0, h - 1) else (0, w - 1)
        for x in xs:
            if ctype == 6:
                out.append(line[x * 4 + 3])
            else:
                per = 8 // depth
                i = (line[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
                out.append(trns[i] if i < len(trns) else 255)
    return out


def unfilter(line, prev, ft, bpp):
    for x in range(len(line)):
        a = line[x - bpp] if x >= bpp else 0
        b = prev[x]
        c = prev[x - bpp] if x >= bpp else 0
        if ft == 1:
            line[x] = (line[x] + a) & 255
        elif ft == 2:
            line[x] = (line[x] + b) & 255
        elif ft == 3:
            line[x] = (line[x] + (a + b) // 2) & 255
        elif ft == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--art", action="store_true", help="leave out the sound files")
    ap.add_argument("--resources", default=os.path.join(ROOT, "resources"))
    a = ap.parse_args()
    c = Checker(a.resources)
    c.files(sounds=not a.art)
    c.scenes()
    c.facts()
    for f in c.faults:
        print(f"check-assets: {f}")
    print(f"check-assets: {len(c.faults)} faults")
    return 1 if c.faults else 0


if __name__ == "__main__":
    sys.exit(main())
