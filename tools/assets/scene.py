"""Scene-source helper: describe a screen as a tree of nodes and a timeline of named
animations, then write it as a scene file (docs/formats.md, version 1).

    s = Scene("Main.csb")
    s.root.add(sprite("bg", "bg/main.png", at=(320, 480), z=-1))
    play = s.root.add(sprite("play", "ui/play.png", at=(320, 200)))
    s.animation("title", 0, 40)
    s.key(play, "scale", (0, 0, "out"), (40, 1))
    out.text("Main.csb", s.json())

Nodes are made by node(), sprite(), button(), progress(), text(), particles() and
include(); add() returns the child so a tree can be built top-down. Tracks name their node
by the object or by its path ("MainB/hairB/hair"). json() checks the things the reader
would reject (unknown paths, duplicate names, key order, ranges) and raises ValueError.
"""

import json

EASES = ("linear", "in", "out", "inOut", "constant")
# Trees of the scene files written so far, by file name, so tracks may reach into an
# included file (a girl inside a screen); the build registers each file it writes.
KNOWN = {}
PROPERTIES = ("position", "scale", "rotation", "opacity", "visible", "image")
FPS = 60


def _num(v):
    if isinstance(v, float) and v.is_integer():
        return int(v)
    if isinstance(v, float):
        return round(v, 3)
    return v


def _vec(v):
    if isinstance(v, (list, tuple)):
        return [_num(x) for x in v]
    return _num(v)


class Node:
    def __init__(self, type_, name, at=None, anchor=None, size=None, scale=None, rotation=None,
                 opacity=None, visible=None, z=None, global_z=None, color=None, tag=None,
                 cascade=None, **own):
        if "/" in name:
            raise ValueError(f"node name {name!r} contains '/'")
        self.type = type_
        self.name = name
        self.parent = None
        self.children = []
        self.fields = {"position": at, "anchor": anchor, "size": size, "scale": scale,
                       "rotation": rotation, "opacity": opacity, "visible": visible, "z": z,
                       "globalZ": global_z, "color": color, "tag": tag,
                       "cascadeOpacity": cascade}
        self.own = own

    def add(self, *children):
        for c in children:
            if c.parent is not None:
                raise ValueError(f"node {c.name!r} already has a parent")
            if any(o.name == c.name and c.name for o in self.children):
                raise ValueError(f"{self.path() or 'root'}: two children named {c.name!r}")
            c.parent = self
            self.children.append(c)
        return children[0] if len(children) == 1 else children

    def path(self):
        parts = []
        n = self
        while n.parent is not None:
            parts.append(n.name)
            n = n.parent
        return "/".join(reversed(parts))

    def find(self, path):
        n = self
        for part in [p for p in path.split("/") if p]:
            kids = list(n.children)
            if n.type == "file" and n.own.get("file") in KNOWN:
                kids = KNOWN[n.own["file"]].children + kids
            n = next((c for c in kids if c.name == part), None)
            if n is None:
                return None
        return n

    def get(self, key):
        return self.fields.get(key, self.own.get(key))

    def to_json(self):
        d = {"type": self.type, "name": self.name}
        for k, v in self.fields.items():
            if v is not None:
                d[k] = _vec(v)
        for k, v in self.own.items():
            if v is not None:
                d[k] = _vec(v)
        if self.children:
            d["children"] = [c.to_json() for c in self.children]
        return d

    def images(self):
        """Every image/scene/particle file this subtree names."""
        out = []
        for k in ("image", "normal", "pressed", "disabled", "file", "font"):
            if self.own.get(k):
                out.append(self.own[k])
        for c in self.children:
            out.extend(c.images())
        return out


def node(name, **kw):
    return Node("node", name, **kw)


def sprite(name, image=None, **kw):
    return Node("sprite", name, image=image, **kw)


# Every modal window (exit dialog, rate popups, policy window, the grown-ups' check) dims what
# lies under it the same way: ui/dim.png, 64 x 64, at this opacity over the whole screen.
DIM_IMAGE = "ui/dim.png"
DIM_OPACITY = 150


def dim_shade(parent, at=(320, 480), parent_scale=1.0, opacity=0, global_z=None):
    """Add the dim ("shade") to `parent`, centred on `at` in the parent's space (the screen's
    centre) and covering the design area once the parent's own scale is applied."""
    k = 1.0 / parent_scale
    return parent.add(sprite("shade", DIM_IMAGE, at=at, scale=(round(10 * k, 3), round(15 * k, 3)),
                             opacity=opacity, global_z=global_z))


def button(name, normal, pressed=None, disabled=None, enabled=None, **kw):
    return Node("button", name, normal=normal, pressed=pressed, disabled=disabled,
                enabled=enabled, **kw)


def progress(name, image, percent=None, direction=None, **kw):
    return Node("progress", name, image=image, percent=percent, direction=direction, **kw)


def text(name, txt, font=None, font_size=None, text_color=None, align=None, **kw):
    return Node("text", name, text=txt, font=font, fontSize=font_size, textColor=text_color,
                align=align, **kw)


def particles(name, file, active=None, **kw):
    return Node("particles", name, file=file, active=active, **kw)


def include(name, file, **kw):
    return Node("file", name, file=file, **kw)


class Scene:
    """A scene or character file: one root node and its timeline.

    plays_at: the rate the game plays this timeline at (2 for a timeline it runs twice on one
    node). Frames given to animation() and key() are then frames as seen on screen; the file
    gets them multiplied by plays_at, so the motion looks right at the rate it plays. Frame
    numbers code jumps to (goto-frame) are file frames."""

    def __init__(self, filename, root=None, duration=None, plays_at=1):
        self.filename = filename
        self.root = root or node("root", size=(640, 960))
        self.plays_at = plays_at
        self.duration = None if duration is None else self._frame(duration)
        self.animations = []
        self.tracks = {}  # (path, property) -> list of keys

    def _frame(self, f):
        return int(round(f * self.plays_at))

    def animation(self, name, start, end):
        if any(a["name"] == name for a in self.animations):
            raise ValueError(f"{self.filename}: animation {name!r} defined twice")
        a = {"name": name, "start": self._frame(start), "end": self._frame(end)}
        self.animations.append(a)
        return (a["start"], a["end"])

    def key(self, target, prop, *keys):
        """Adds keys (frame, value[, ease]) to the track of target's prop; keys may be
        added in several calls, they are merged and must not repeat a frame."""
        path = target.path() if isinstance(target, Node) else target
        if prop not in PROPERTIES:
            raise ValueError(f"{self.filename}: unknown property {prop!r}")
        track = self.tracks.setdefault((path, prop), [])
        for k in keys:
            frame, value = k[0], k[1]
            ease = k[2] if len(k) > 2 else None
            if ease is not None and ease not in EASES:
                raise ValueError(f"{self.filename}: {path}.{prop}: unknown ease {ease!r}")
            track.append({"frame": self._frame(frame), "value": _vec(value), "ease": ease})
        return self

    def json(self):
        self._check()
        tracks = []
        for (path, prop), keys in self.tracks.items():
            keys = sorted(keys, key=lambda k: k["frame"])
            tracks.append({"node": path, "property": prop,
                           "keys": [{k2: v for k2, v in k.items() if v is not None}
                                    for k in keys]})
        doc = {"version": 1, "root": self.root.to_json()}
        if self.animations or tracks:
            tl = {}
            if self.duration is not None:
                tl["duration"] = self.duration
            tl["animations"] = self.animations
            tl["tracks"] = tracks
            doc["timeline"] = tl
        return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"

    def last_frame(self):
        frames = [a["end"] for a in self.animations]
        frames += [k["frame"] for keys in self.tracks.values() for k in keys]
        return max(frames, default=0)

    def _check(self):
        where = self.filename
        duration = self.duration if self.duration is not None else self.last_frame()
        for a in self.animations:
            if not 0 <= a["start"] <= a["end"] <= duration:
                raise ValueError(f"{where}: animation {a['name']!r} range outside 0..{duration}")
        for (path, prop), keys in self.tracks.items():
            n = self.root.find(path)
            if n is None:
                raise ValueError(f"{where}: track names node {path!r}, which is not in the tree")
            if prop == "image" and n.type not in ("sprite", "button"):
                raise ValueError(f"{where}: {path!r} is a {n.type}; image tracks need a sprite")
            frames = sorted(k["frame"] for k in keys)
            if len(set(frames)) != len(frames):
                raise ValueError(f"{where}: {path}.{prop}: two keys on one frame")
            if frames[0] < 0 or frames[-1] > duration:
                raise ValueError(f"{where}: {path}.{prop}: key outside 0..{duration}")
        _check_tree(self.root, where)

    def files(self):
        return self.root.images() + [k["value"] for (p, prop), keys in self.tracks.items()
                                     if prop == "image" for k in keys]


def _check_tree(n, where):
    required = {"button": "normal", "progress": "image", "particles": "file", "file": "file"}
    if n.type in required and not n.own.get(required[n.type]):
        raise ValueError(f"{where}: {n.path() or 'root'}: a {n.type} needs {required[n.type]!r}")
    for c in n.children:
        _check_tree(c, where)


# --- motion helpers: the few moves every screen uses -------------------------------

def pop_in(s, target, start, end, to=1.0, overshoot=1.12):
    """Scale from 0 with a small overshoot, finishing at `end`."""
    mid = start + (end - start) * 0.7
    s.key(target, "scale", (start, 0, "out"), (mid, to * overshoot, "inOut"), (end, to))


def pulse(s, target, start, end, base=1.0, amount=0.06):
    """Seamless breathing pulse over start..end (same value on both ends)."""
    mid = (start + end) / 2
    s.key(target, "scale", (start, base, "inOut"), (mid, base * (1 + amount), "inOut"),
          (end, base))


def bob(s, target, start, end, at, dy=8):
    mid = (start + end) / 2
    x, y = at
    s.key(target, "position", (start, (x, y), "inOut"), (mid, (x, y + dy), "inOut"),
          (end, (x, y)))


def slide(s, target, start, end, frm, to, ease="out"):
    s.key(target, "position", (start, frm, ease), (end, to))


def keep_clear(keys, half, box, what):
    """Raises ValueError when a sprite of half-size `half` (w, h), moved through position keys
    [(frame, (x, y), ...)] in straight lines, would overlap `box` (left, bottom, right, top):
    how a scene source keeps a tool's path off the girl's face."""
    hx, hy = half if isinstance(half, (list, tuple)) else (half, half)
    x0, y0, x1, y1 = box
    pts = [(k[0], k[1]) for k in keys]
    for (fa, a), (fb, b) in zip(pts, pts[1:] or pts):
        for i in range(21):
            t = i / 20
            x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            if x + hx > x0 and x - hx < x1 and y + hy > y0 and y - hy < y1:
                raise ValueError(f"{what}: between frames {fa} and {fb} it passes over the face "
                                 f"at ({x:.0f}, {y:.0f})")
