#!/usr/bin/env python3
"""The art checker finds each fault it is for: every case breaks one thing in a copy of
resources/ and expects the checker to name it (and the untouched copy to pass)."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "tools", "assets", "check.py")


def edit_json(rel, fn):
    def apply(res):
        p = os.path.join(res, rel)
        with open(p, encoding="utf-8") as f:
            doc = json.load(f)
        fn(doc)
        with open(p, "w", encoding="utf-8") as f:
            json.dump(doc, f)
    return apply


def child(node, name):
    return next(c for c in node["children"] if c["name"] == name)


def track(doc, node, prop):
    return next(t for t in doc["timeline"]["tracks"] if t["node"] == node and t["property"] == prop)


def replace_text(rel, old, new):
    def apply(res):
        p = os.path.join(res, rel)
        with open(p, encoding="utf-8") as f:
            text = f.read()
        assert old in text, (rel, old)
        with open(p, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new))
    return apply


def remove(rel):
    return lambda res: os.remove(os.path.join(res, rel))


def copy_png(src, dst):
    return lambda res: shutil.copyfile(os.path.join(res, src), os.path.join(res, dst))


CASES = [
    ("a missing item image", remove("misc/dressUp/item_2/small/5.png"), "missing: dressUp/item_2/small/5.png"),
    ("a scene file naming a missing image",
     edit_json("scenes/Main.csb", lambda d: child(d["root"], "play").update(image="ui/nope.png")),
     "Main.csb: root.children"),
    ("a burst that never stops", replace_text("starsPop/particles/complition.plist",
                                              "<key>duration</key> <real>0.2</real>",
                                              "<key>duration</key> <real>-1</real>"),
     "complition.plist: a burst"),
    ("a highlight shown at the start",
     edit_json("scenes/Selection.csb", lambda d: child(d["root"], "select_2").update(visible=True)),
     "select_2 must start hidden"),
    ("the exit box in view at frame 0",
     edit_json("scenes/exitMenu.csb", lambda d: track(d, "text", "position")["keys"][0].update(value=[320, 480])),
     "exitMenu.csb: text is in view at frame 0"),
    ("the foam over its threshold",
     edit_json("scenes/Char_g2HairSpa.csb",
               lambda d: child(child(child(d["root"], "MainB"), "shampo_JhagB"), "jhag").update(opacity=240)),
     "Char_g2HairSpa.csb: the foam"),
    ("a timeline keying a code-owned node",
     edit_json("scenes/Char_g1DressUp.csb",
               lambda d: d["timeline"]["tracks"].append({"node": "MainB/capB/Sprite_2", "property": "visible",
                                                         "keys": [{"frame": 0, "value": True}]})),
     "Char_g1DressUp.csb: the timeline keys MainB/capB/Sprite_2"),
    ("a missing contract node",
     edit_json("scenes/LevelSelectionG2.csb", lambda d: child(d["root"], "btn3").update(name="btn_3")),
     "LevelSelectionG2.csb: no node 'btn3'"),
    ("the make-up girl at full speed",
     edit_json("scenes/Char_g1Makeup.csb",
               lambda d: next(a for a in d["timeline"]["animations"] if a["name"] == "anim1").update(end=240)),
     "Char_g1Makeup.csb: anim1"),
    ("an item cut off at its edge", copy_png("misc/black.png", "misc/MakeUpG1/item_1/4.png"),
     "MakeUpG1/item_1/4.png: the item touches the edge"),
    ("a ribbon whose tails reach the canvas edge", copy_png("misc/ui/shelf.png", "misc/ui/ribbon.png"),
     "ui/ribbon.png: the picture touches the edge"),
    ("a portrait loading picture", copy_png("misc/ui/pedestal.png", "misc/adLoading/bg.png"),
     "adLoading/bg.png must be landscape"),
    ("a tap target too small once its intro is over",
     edit_json("scenes/Main.csb", lambda d: track(d, "rateUs", "scale")["keys"][-1].update(value=0.5)),
     "Main.csb: rateUs is"),
    ("a tap target too small in the file",
     edit_json("scenes/Selection.csb", lambda d: child(d["root"], "left").update(scale=0.5)),
     "Selection.csb: left is"),
]


def run(res):
    r = subprocess.run([sys.executable, CHECK, "--art", "--resources", res], capture_output=True, text=True)
    return r.returncode, r.stdout


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        clean = os.path.join(tmp, "clean")
        shutil.copytree(os.path.join(ROOT, "resources"), clean, ignore=shutil.ignore_patterns("sounds"))
        code, out = run(clean)
        if code != 0:
            failures.append(f"the committed resources do not pass:\n{out}")
        for name, breakit, expected in CASES:
            res = os.path.join(tmp, "case")
            shutil.rmtree(res, ignore_errors=True)
            shutil.copytree(clean, res)
            breakit(res)
            code, out = run(res)
            if code == 0 or expected not in out:
                failures.append(f"{name}: expected a fault with {expected!r}, got (exit {code}):\n{out}")
    for f in failures:
        print(f"FAIL {f}")
    print(f"{len(CASES) - len(failures)} of {len(CASES)} faults found" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
