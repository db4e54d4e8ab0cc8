#!/usr/bin/env python3
"""Rebuilds the game's art under resources/ from assets/ (the palette and the scene
sources) and the generators beside this file, then the sounds (tools/assets/sound/build.py,
when present). Same sources, same bytes. Reports what it wrote.

    python3 tools/assets/build.py            # everything
    python3 tools/assets/build.py --no-sound # art only
"""

import argparse
import glob
import importlib.util
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import body  # noqa: E402
import hair  # noqa: E402
import items  # noqa: E402
import panel_art  # noqa: E402
import particles  # noqa: E402
import scene  # noqa: E402
import tools_art  # noqa: E402
import ui  # noqa: E402
from render import Out  # noqa: E402
from svg import ROOT  # noqa: E402

RESOURCES = os.path.join(ROOT, "resources")
STAGING = os.path.join(ROOT, "out", "assets")
SCENE_SOURCES = os.path.join(ROOT, "assets", "scenes")


def girls(out):
    for key, g in body.GIRLS.items():
        for name, fn in body.LAYERS.items():
            out.png(f"{key}/{name}.png", fn(g), "Armatures")
        out.png(f"{key}/hair.png", hair.own_hair(g), "Armatures")
        out.png(f"{key}/hairFrizzyCut.png", hair.frizzy_cut(g), "Armatures")
        out.png(f"{key}/hairFrizzyEndsL.png", hair.frizzy_ends(g, -1), "Armatures")
        out.png(f"{key}/hairFrizzyEndsR.png", hair.frizzy_ends(g, 1), "Armatures")
        out.png(f"{key}/hairStraight.png", hair.straight(g), "Armatures")
        out.png(f"{key}/hairWet.png", hair.wet_own(g), "Armatures")
        for k in (1, 2, 3):
            out.png(f"{key}/hairWet{k}.png", hair.wet(g, k), "Armatures")
    out.png("girls/foam.png", hair.foam(), "Armatures")
    out.png("girls/drops.png", hair.drops(), "Armatures")


def item_images(out):
    for i in range(12):
        out.png(f"HairStyles/item_0/{i}.png", hair.style(i))
        out.png(f"HairStyles/item_0/small/{i}.png", items.hair_thumbnail(i))
    for folder, (kind, fn, box) in items.FOLDERS.items():
        for i in range(12):
            out.png(f"{folder}{i}.png", fn(i))
            out.png(f"{folder}small/{i}.png", items.item_thumbnail(folder, i))


def shared(out):
    out.png("black.png", ui.black(), quantize=False)
    out.png("ui/dim.png", ui.dim(), quantize=False)
    out.png("soundOn.png", ui.round_button("soundOn", "mint"))
    out.png("soundOff.png", ui.round_button("soundOff", "silver"))
    out.png("adLoading/bg.png", ui.loading_bg())
    out.png("adLoading/title.png", ui.logo())
    out.png("adLoading/strip.png", ui.loading_strip())
    out.png("adLoading/bar.png", ui.loading_bar())
    out.png("ui/logo.png", ui.logo(520, 250))  # tall enough for its ribbon

    buttons = {"home": "sky", "next": "mint", "left": "sky", "right": "mint", "camera": "rose",
               "up": "lilac", "down": "lilac", "cross": "rose", "privacy": "mint", "play": "rose"}
    for name, colour in buttons.items():
        out.png(f"ui/{name}.png", ui.round_button(name, colour))
        out.png(f"ui/{name}_down.png", ui.round_button(name, colour, pressed=True))
    pills = {"playBig": ("Play", "rose", 280, 112, 58, "play"), "rateUs": ("Rate Us", "butter", 240, 96, 40, None),
             "moreGames": ("More Games", "sky", 240, 96, 34, None), "later": ("Later", "lilac", 200, 96, 42, None),
             "rate": ("Rate", "rose", 200, 96, 42, None), "yes": ("Yes", "rose", 200, 96, 46, None),
             "no": ("No", "mint", 200, 96, 46, None), "ok": ("OK", "mint", 200, 96, 46, None),
             "rateus": ("Rate Us", "butter", 220, 96, 40, None)}
    for name, (label, colour, w, h, size, icon) in pills.items():
        out.png(f"ui/{name}.png", ui.pill_button(label, colour, w, h, size, icon=icon))
        out.png(f"ui/{name}_down.png", ui.pill_button(label, colour, w, h, size, pressed=True, icon=icon))

    # category buttons: the first item of each category on a round button
    cats = {"lips": ("MakeUpG1/item_0/", "rose"), "blush": ("MakeUpG1/item_1/", "blush"),
            "eyeshadow": ("MakeUpG1/item_2/", "lilac"), "lens": ("MakeUpG1/item_3/", "sky"),
            "necklace": ("dressUp/item_0/", "mint"), "earrings": ("dressUp/item_1/", "butter"),
            "glasses": ("dressUp/item_2/", "sky"), "cap": ("dressUp/item_3/", "rose")}
    for name, (folder, colour) in cats.items():
        for pressed in (False, True):
            out.png(f"ui/cat_{name}{'_down' if pressed else ''}.png", category_button(folder, colour, pressed))

    out.png("ui/twinkle.png", twinkle())
    out.png("ui/card.png", ui.card(132, 132))
    out.png("ui/cardSmall.png", ui.card(104, 104))
    out.png("ui/gridPanel.png", ui.panel(170, 640, "cream", "rose"))
    out.png("ui/gridPanelSmall.png", ui.panel(150, 560, "cream", "lilac"))
    out.png("ui/popup.png", ui.popup_rate())
    out.png("ui/gatePanel.png", ui.gate_panel())
    out.png("ui/photoSaved.png", ui.photo_card("Saved!", "mint", lambda s, x, y, r: ui.icon_check(s, x, y, r, "mint")))
    out.png("ui/photoNotSaved.png", ui.photo_card("Could not save", "blush", lambda s, x, y, r: ui.icon_camera(s, x, y, r, "blush")))
    out.png("ui/ribbon.png", ribbon(420, 96, "lilac"))
    for name, words in (("chooseGirl", "Choose a Girl"), ("chooseActivity", "Pick a Treat")):
        out.png(f"ui/{name}.png", text_label(words))
    out.png("ui/selected.png", ui.sparkle_ring())
    out.png("ui/pedestal.png", ui.pedestal(300, 520, "lilac"))
    out.png("ui/pedestal2.png", ui.pedestal(300, 520, "sky"))
    out.png("ui/podium.png", ui.podium(300, 140, "lilac"))
    out.png("ui/podium2.png", ui.podium(300, 140, "sky"))
    out.png("ui/shelf.png", shelf())
    acts = {"spa": ("Hair Spa", "sky", act_icon_spa), "style": ("Hair Style", "lilac", act_icon_style),
            "makeup": ("Make Up", "rose", act_icon_makeup), "dress": ("Dress Up", "mint", act_icon_dress)}
    for name, (label, colour, fn) in acts.items():
        out.png(f"ui/act_{name}.png", ui.activity_card(label, colour, fn))

    out.png("exit/box.png", ui.exit_box(), "promotion")
    out.png("exit/boxPort.png", exit_box_port(), "promotion")
    out.png("exit/face.png", ui.exit_face(), "promotion")
    out.png("exit/appIcon.png", ui.app_icon(200, "Play!"), "promotion")
    out.png("panel/promo.png", ui.promo_frame(), "promotion")
    out.png("panel/newApp.png", ui.app_icon(120, "New"), "promotion")
    out.png("panel/newBadge.png", ui.new_badge(), "promotion")
    out.png("panel/policy.png", panel_art.policy_window(), "promotion")
    out.png("panel/link.png", ui.link_label(), "promotion")

    for name, fn in tools_art.TOOLS.items():
        out.png(f"tools/{name}.png", fn())

    for name, fn in ui.BACKGROUNDS.items():
        if name != "salon":
            out.png(f"bg/{name}.png", fn())


def category_button(folder, colour, pressed):
    """A round button showing the category's second item as its thumbnail shows it."""
    pic, view, face = items.thumb_picture(folder, 1)

    def icon(s, x, y, r):
        from svg import circle, styled, col
        s.add(styled(circle(x, y, r * 1.55), fill=col("skin2") if face else "#FFFFFF", opacity=0.9))
        s.embed(pic, x - r * 1.45, y - r * 1.45, r * 2.9, r * 2.9, view)
    return ui.round_button(None, colour, 104, pressed, icon_fn=icon)


def ribbon(w, h, colour):
    from svg import Svg, path, paint, shade
    s = Svg(w, h)
    for sx in (-1, 1):
        x = w / 2 + sx * (w / 2 - 30)
        # the tips stop short of the canvas edge, so their outline is whole
        paint(s, path(f"M{x},{h * 0.3} L{x + sx * 24},{h * 0.3} L{x + sx * 13},{h * 0.55} L{x + sx * 24},{h * 0.85} "
                      f"L{x},{h * 0.85} Z"), shade(colour, 0.2), sw=3.5, hl=None)
    paint(s, path(f"M30,8 L{w - 30},8 L{w - 30},{h - 22} L30,{h - 22} Z"), colour, sw=4, hl=(w * 0.3, 20, w * 0.2, 5))
    return s


def twinkle():
    from svg import Svg, path, paint
    s = Svg(48, 48)
    d = "M24,3 Q27,21 45,24 Q27,27 24,45 Q21,27 3,24 Q21,21 24,3 Z"
    paint(s, path(d), "butter", sw=3, hl=(20, 18, 3, 3), shadow=0.12, shadow_dy=3)
    return s


def text_label(words, w=340, h=64, size=44):
    from svg import Svg
    s = Svg(w, h)
    s.text(words, w / 2, h / 2 + size * 0.36, size)
    return s


def shelf():
    from svg import Svg, rect, paint
    s = Svg(640, 180)
    paint(s, rect(-10, 20, 660, 170, 30), "wood", sw=4, hl=(200, 40, 160, 8), shadow=0.15, shadow_dy=-8)
    paint(s, rect(-10, 6, 660, 34, 17), "cream", sw=4, hl=(220, 14, 180, 4), shadow=0.1)
    return s


def exit_box_port():
    from ui import popup_frame
    s = popup_frame(560, 640, "lilac")
    s.text("Leaving already?", 280, 100, 50, fill="rose", stroke="plum", sw=7)
    ui.body_text(s, "Try our other games:", 280, 150, 30)
    return s


def act_icon_spa(s, x, y):
    from svg import rect, circle, paint
    paint(s, rect(x - 22, y - 30, 44, 66, 14), "sky", sw=4, hl=(x - 8, y - 14, 5, 14))
    paint(s, rect(x - 10, y - 48, 20, 20, 5), "rose", sw=3.5, hl=None, shadow=0)
    for dx, dy, r in ((-38, -26, 13), (34, -40, 10), (38, 10, 14), (-40, 24, 9)):
        paint(s, circle(x + dx, y + dy, r), "white", outline="sky", sw=3, hl=(x + dx - r * 0.3, y + dy - r * 0.3, r * 0.25, r * 0.15))


def act_icon_style(s, x, y):
    from svg import circle, path, paint, line
    for sx in (-1, 1):
        line(s, f"M{x},{y - 6} L{x + sx * 30},{y - 44}", stroke="plum", sw=10)
        line(s, f"M{x},{y - 6} L{x + sx * 30},{y - 44}", stroke="silver", sw=5)
        paint(s, circle(x - sx * 16, y + 24, 14), "rose", sw=4, hl=None)
        s.add(f'<circle cx="{x - sx * 16}" cy="{y + 24}" r="6" fill="#FFFFFF"/>')
    paint(s, circle(x, y - 6, 5), "gold", sw=3, hl=None, shadow=0)


def act_icon_makeup(s, x, y):
    from svg import rect, path, paint
    paint(s, rect(x - 16, y - 2, 32, 44, 6), "gold", sw=4, hl=(x - 6, y + 8, 4, 10))
    paint(s, path(f"M{x - 12},{y - 2} L{x - 12},{y - 34} L{x + 12},{y - 46} L{x + 12},{y - 2} Z"), "rose", sw=4,
          hl=(x - 4, y - 26, 3, 8))


def act_icon_dress(s, x, y):
    from svg import path, paint, line, circle, styled, col
    d = (f"M{x - 16},{y - 46} C{x - 8},{y - 38} {x + 8},{y - 38} {x + 16},{y - 46} L{x + 30},{y - 34} "
         f"L{x + 20},{y - 18} L{x + 14},{y - 22} L{x + 12},{y - 6} C{x + 30},{y + 14} {x + 42},{y + 30} {x + 46},{y + 44} "
         f"C{x + 20},{y + 52} {x - 20},{y + 52} {x - 46},{y + 44} C{x - 42},{y + 30} {x - 30},{y + 14} {x - 12},{y - 6} "
         f"L{x - 14},{y - 22} L{x - 20},{y - 18} L{x - 30},{y - 34} Z")
    paint(s, path(d), "mint", sw=4, hl=(x - 14, y + 10, 6, 18))
    line(s, f"M{x - 13},{y - 6} Q{x},{y} {x + 13},{y - 6}", stroke="plum", sw=3.5)
    paint(s, circle(x, y - 3, 5), "rose", sw=2.5, hl=None, shadow=0)
    for dx, dy in ((-18, 26), (0, 34), (18, 26)):
        s.add(styled(circle(x + dx, y + dy, 3.5), fill="#FFFFFF", opacity=0.85))


def particle_files(out):
    for name in particles.TEXTURES:
        out.png(f"particles/{name}.png", particles.texture(name), "starsPop")
    for name, values in {**particles.FILES, **particles.EXTRA}.items():
        out.text(f"particles/{name}.plist", particles.plist(values), "starsPop")


def scene_files(out):
    """Runs every assets/scenes/*.py: each defines scenes() -> [Scene]."""
    written = []
    for src in sorted(glob.glob(os.path.join(SCENE_SOURCES, "*.py"))):
        spec = importlib.util.spec_from_file_location("scene_src_" + os.path.basename(src)[:-3], src)
        mod = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(mod)
        for s in mod.scenes():
            missing = [f for f in s.files() if f not in out.names]
            if missing:
                raise SystemExit(f"{os.path.relpath(src, ROOT)}: {s.filename} names files the build "
                                 f"does not write: {', '.join(sorted(set(missing)))}")
            out.text(s.filename, s.json(), "scenes")
            scene.KNOWN[s.filename] = s.root
            written.append(s.filename)
    return written


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--no-sound", action="store_true", help="skip tools/assets/sound/build.py")
    a = ap.parse_args()
    for tool in ("rsvg-convert", "pngquant"):
        if shutil.which(tool) is None:
            raise SystemExit(f"build: {tool} not found; run scripts/install-deps --assets")
    t0 = time.time()
    shutil.rmtree(STAGING, ignore_errors=True)
    out = Out(RESOURCES, STAGING)
    girls(out)
    item_images(out)
    shared(out)
    particle_files(out)
    scenes = scene_files(out)
    out.run()
    written, same, removed = out.sync()
    print(f"art: {len(out.names)} files ({len(scenes)} scene files), {len(written)} written, "
          f"{len(same)} unchanged, {len(removed)} removed, {time.time() - t0:.1f} s")
    for f in written:
        print(f"  wrote   resources/{f}")
    for f in removed:
        print(f"  removed resources/{f}")
    shutil.rmtree(STAGING, ignore_errors=True)
    sound = os.path.join(HERE, "sound", "build.py")
    if not a.no_sound and os.path.isfile(sound):
        subprocess.run([sys.executable, sound], check=True)


if __name__ == "__main__":
    main()
