#!/usr/bin/env python3
"""The scene-source helper writes what the reader expects and refuses what it would reject."""

import json
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "assets"))
import scene  # noqa: E402
from scene import Scene, node, sprite, button, include  # noqa: E402


def small(plays_at=1):
    s = Scene("T.csb", plays_at=plays_at)
    panel = s.root.add(node("panel", at=(0, 700)))
    star = panel.add(sprite("star", "ui/star.png", at=(560, 100), visible=False))
    s.root.add(include("Girl1", "Char_G1_Main.csb", at=(200, 300), scale=0.9))
    s.animation("ani1", 0, 40)
    s.key(star, "scale", (40, 1), (0, 0, "out"))             # out of order on purpose
    s.key("panel/star", "scale", (20, [1.1, 0.9], "inOut"))  # same track, by path, later
    s.key(star, "visible", (0, False), (40, True))
    return s


class Writes(unittest.TestCase):
    def test_tree_and_timeline(self):
        doc = json.loads(small().json())
        self.assertEqual(doc["version"], 1)
        panel = doc["root"]["children"][0]
        self.assertEqual(panel["children"][0], {"type": "sprite", "name": "star", "position": [560, 100],
                                                "visible": False, "image": "ui/star.png"})
        self.assertEqual(doc["root"]["children"][1]["type"], "file")
        tracks = {(t["node"], t["property"]): t["keys"] for t in doc["timeline"]["tracks"]}
        self.assertEqual(tracks[("panel/star", "scale")],
                         [{"frame": 0, "value": 0, "ease": "out"}, {"frame": 20, "value": [1.1, 0.9], "ease": "inOut"},
                          {"frame": 40, "value": 1}])
        self.assertEqual(doc["timeline"]["animations"], [{"name": "ani1", "start": 0, "end": 40}])

    def test_plays_at_stretches_every_frame(self):
        doc = json.loads(small(plays_at=2).json())
        self.assertEqual(doc["timeline"]["animations"], [{"name": "ani1", "start": 0, "end": 80}])
        frames = [k["frame"] for t in doc["timeline"]["tracks"] for k in t["keys"]]
        self.assertEqual(sorted(set(frames)), [0, 40, 80])


    def test_tracks_reach_into_an_included_file(self):
        girl = node("g")
        girl.add(node("MainB")).add(sprite("eyesClosed", "e.png"))
        scene.KNOWN["Girl.csb"] = girl
        s = Scene("T.csb")
        s.root.add(include("girl", "Girl.csb", at=(320, 0)))
        s.key("girl/MainB/eyesClosed", "visible", (0, False), (10, True))
        self.assertIn('"node": "girl/MainB/eyesClosed"', s.json())
        s.key("girl/MainB/nose", "visible", (0, False))
        self.assertRaises(ValueError, s.json)


class Refuses(unittest.TestCase):
    CASES = [
        ("a track on a missing node", lambda s: s.key("panel/moon", "opacity", (0, 1)), "not in the tree"),
        ("two keys on one frame", lambda s: s.key("panel/star", "scale", (20, 2)), "two keys on one frame"),
        ("an animation past the duration", lambda s: setattr(s, "duration", 30), "outside 0..30"),
        ("an image track on a plain node", lambda s: s.key("panel", "image", (0, "a.png")), "image tracks need a sprite"),
        ("a button without an image", lambda s: s.root.add(button("b", None)), "needs 'normal'"),
    ]

    def test_cases(self):
        for name, breakit, message in self.CASES:
            with self.subTest(name):
                s = small()
                breakit(s)
                with self.assertRaises(ValueError) as e:
                    s.json()
                self.assertIn(message, str(e.exception))

    def test_at_once(self):
        s = small()
        for name, call in [("twin sibling names", lambda: s.root.add(node("panel"))),
                           ("a slash in a name", lambda: node("a/b")),
                           ("an unknown property", lambda: s.key("panel", "colour", (0, 1))),
                           ("an unknown ease", lambda: s.key("panel", "opacity", (0, 1, "bounce"))),
                           ("an animation named twice", lambda: s.animation("ani1", 0, 10))]:
            with self.subTest(name):
                self.assertRaises(ValueError, call)


class KeepsToolsOffTheFace(unittest.TestCase):
    FACE = (200, 300, 300, 400)  # left, bottom, right, top

    def test_paths(self):
        half = (20, 10)
        for name, keys, clear in [
            ("beside the face", [(0, (100, 350)), (10, (170, 350))], True),
            ("under the face, passing across", [(0, (100, 280)), (10, (400, 280))], True),
            ("a key on the face", [(0, (100, 350)), (10, (250, 350))], False),
            ("only the tool's edge on the face", [(0, (185, 350))], False),
            ("a line through the face between clear keys", [(0, (150, 250)), (10, (350, 450))], False),
        ]:
            with self.subTest(name):
                if clear:
                    scene.keep_clear(keys, half, self.FACE, name)
                else:
                    with self.assertRaises(ValueError) as e:
                        scene.keep_clear(keys, half, self.FACE, name)
                    self.assertIn("passes over the face", str(e.exception))


if __name__ == "__main__":
    unittest.main()
