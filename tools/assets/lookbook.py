#!/usr/bin/env python3
"""Contact sheets of the art, for looking at it: both girls wearing a full set of items,
every item thumbnail, and the main screens side by side.

    python3 tools/assets/lookbook.py out/lookbook      # writes *.png there
    python3 tools/assets/lookbook.py docs --docs       # docs/preview-girls.png
    python3 tools/assets/lookbook.py out.png --pair before.png after.png [more pairs...]
                                                       # before | after, one row a pair
    python3 tools/assets/lookbook.py out.png --row a.png b.png ...   # side by side

docs/preview-menus.png is made by the game itself from tools/assets/screens.salon.
"""

import argparse
import base64
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import preview  # noqa: E402
import render  # noqa: E402
from svg import ROOT, col  # noqa: E402

CATEGORIES = [("MainB/hairB/hair", "HairStyles/item_0/"), ("MainB/lipB/lip", "MakeUpG1/item_0/"),
              ("MainB/blushB/blush", "MakeUpG1/item_1/"), ("MainB/EyeShadeB/eyeshade", "MakeUpG1/item_2/"),
              ("MainB/lenzB/lens", "MakeUpG1/item_3/"), ("MainB/neclesB/Sprite_6", "dressUp/item_0/"),
              ("MainB/earingB/Sprite_3", "dressUp/item_1/"), ("MainB/glassessB/Sprite_4", "dressUp/item_2/"),
              ("MainB/capB/Sprite_2", "dressUp/item_3/")]


def dressed(res, char_file, picks, frame=0):
    """The character tree with item picks[c] (or None) on each category's target."""
    doc = res.scene(char_file)
    tree = preview.expand(res, doc["root"])
    preview.apply_timeline(tree, doc.get("timeline"), frame)
    for (path, folder), i in zip(CATEGORIES, picks):
        if i is None:
            continue
        n = preview.find(tree, path)
        n["image"] = f"{folder}{i}.png"
        n["visible"] = True
        if path.endswith("/hair"):
            n["position"] = [37, -274]
            for other in ("strightHair", "h1", "h2", "h3"):
                preview.find(tree, "MainB/hairB/" + other)["visible"] = False
    return tree


def girls_sheet(res, looks, bg="bg/vanity.png", w=640, h=960):
    """One screen per look: (char file, picks); the girl stands on the background."""
    body = []
    for k, (char, picks) in enumerate(looks):
        ox = k * w
        tree = {"type": "node", "position": [ox, 0], "children": [
            {"type": "sprite", "image": bg, "position": [w / 2, preview.H / 2]},
            dict(dressed(res, char, picks), position=[w / 2, 60], scale=min(1.3, w / 400))]}
        preview.draw(res, tree, (1, 0, 0, 1, 0, 0), 1.0, body, False)
    total = w * len(looks)
    top = preview.H - h  # show the lower h units of the screen
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{total // 2}" height="{h // 2}" '
            f'viewBox="0 {top} {total} {h}">' + "".join(body) + "</svg>")


def grid_sheet(res, names, cell=140, cols=12, bg="#FFF4E8"):
    rows = (len(names) + cols - 1) // cols
    parts = [f'<rect width="{cols * cell}" height="{rows * cell}" fill="{bg}"/>']
    for k, name in enumerate(names):
        w, h = res.size(name)
        x, y = (k % cols) * cell + (cell - w) / 2, (k // cols) * cell + (cell - h) / 2
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" href="{res.uri(name)}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * cell}" height="{rows * cell}">'
            + "".join(parts) + "</svg>")


def screens_sheet(res, shots, w=640, h=960, scale=0.5):
    parts = []
    for k, (name, frame, run) in enumerate(shots):
        svg = preview.render_scene(res, name, frame, run)
        uri = "data:image/svg+xml;base64," + base64.b64encode(svg.encode()).decode()
        parts.append(f'<image x="{k * w}" width="{w}" height="{h}" href="{uri}"/>')
    total = w * len(shots)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{int(total * scale)}" height="{int(h * scale)}" '
            f'viewBox="0 0 {total} {h}">' + "".join(parts) + "</svg>")


LOOKS = [("Char_g1DressUp.csb", [None, 0, 0, 0, None, 1, 0, None, 1]),
         ("Char_g2DressUp.csb", [None, 7, 2, 1, 2, 6, 2, 0, None]),
         ("Char_g1HairStyle.csb", [4, 3, 3, 6, 0, 4, 4, 2, None]),
         ("Char_g2HairStyle.csb", [11, 1, 5, 3, 3, 3, 5, None, 3])]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def row_sheet(paths, width=320):
    """Pictures side by side, each scaled to width units."""
    parts, x, height = [], 0, 0
    for p in paths:
        w, h = png_size(p)
        hh = h * width / w
        with open(p, "rb") as f:
            uri = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        parts.append(f'<image x="{x}" width="{width}" height="{hh}" preserveAspectRatio="none" href="{uri}"/>')
        x += width
        height = max(height, hh)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{x}" height="{height:.0f}">'
            + "".join(parts) + "</svg>")


def pairs_sheet(pairs, width=400, gap=16, label=28):
    """Before | after images side by side, one row a pair, each scaled to width units; a
    wide picture (a contact sheet) goes before above after instead, at its own width."""
    parts, y, total = [], 0, 2 * width + gap

    def text(x, y, words):
        parts.append(f'<text x="{x}" y="{y}" font-size="20" text-anchor="middle" '
                     f'font-family="DejaVu Sans" fill="{col("plum")}">{words}</text>')

    def image(path, x, y, w, h):
        with open(path, "rb") as f:
            uri = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        parts.append(f'<image x="{x}" y="{y}" width="{w}" height="{h}" preserveAspectRatio="none" href="{uri}"/>')

    for before, after in pairs:
        w, h = png_size(before)
        if w > h * 1.5:
            total = max(total, w)
            for words, p in (("before", before), ("after", after)):
                text(w / 2, y + label - 8, words)
                image(p, 0, y + label, w, h)
                y += label + h + gap
            continue
        hh = h * width / w
        text(width / 2, y + label - 8, "before")
        text(width * 1.5 + gap, y + label - 8, "after")
        for k, p in enumerate((before, after)):
            image(p, k * (width + gap), y + label, width, hh)
        y += label + hh + gap
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{total}" height="{y:.0f}">'
            f'<rect width="{total}" height="{y:.0f}" fill="#FFFFFF"/>' + "".join(parts) + "</svg>")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("dir")
    ap.add_argument("--docs", action="store_true", help="only the girls' preview kept in docs/")
    ap.add_argument("--pair", nargs=2, action="append", metavar=("BEFORE", "AFTER"),
                    help="write dir (a .png file) as before | after rows instead")
    ap.add_argument("--row", nargs="+", metavar="PNG", help="write dir (a .png file) as these side by side")
    a = ap.parse_args()
    if a.pair or a.row:
        render.render_svg(pairs_sheet(a.pair) if a.pair else row_sheet(a.row), a.dir, quantize=True)
        print(a.dir)
        return
    os.makedirs(a.dir, exist_ok=True)
    res = preview.Resources(os.path.join(ROOT, "resources"))
    menu = [("Main.csb", 100, [("Girl1", "Char_G1_Main.csb", 100), ("Girl2", "Char_G2_Mian.csb", 30)]),
            ("Selection.csb", 30, []), ("LevelSelection.csb", 40, [])]

    def write(name, svg):
        render.render_svg(svg, os.path.join(a.dir, name), quantize=a.docs)
        print(os.path.join(a.dir, name))

    write("preview-girls.png", girls_sheet(res, LOOKS))
    if a.docs:
        return
    write("preview-menus.png", screens_sheet(res, menu))
    for folder in [f for _, f in CATEGORIES]:
        tag = folder.strip("/").replace("/", "_")
        write(f"thumbs_{tag}.png", grid_sheet(res, [f"{folder}small/{i}.png" for i in range(12)]))
    for c in range(len(CATEGORIES)):
        for g in (1, 2):
            picks = [None] * len(CATEGORIES)
            looks = []
            for i in range(12):
                p = list(picks)
                p[c] = i
                looks.append((f"Char_g{g}DressUp.csb", p))
            write(f"items_{c}_g{g}.png", girls_sheet(res, looks, w=400, h=640))


if __name__ == "__main__":
    main()
