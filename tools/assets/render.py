"""Output of the art build: every generator hands its files to an Out, which renders SVG
to PNG (rsvg-convert, then pngquant to keep the files small) in a staging tree, several at
a time, and finally syncs the staging tree into resources/ and reports what changed."""

import concurrent.futures
import filecmp
import os
import shutil
import subprocess
import tempfile

JOBS = min(6, os.cpu_count() or 1)
# Folders under resources/ the art build writes into; sounds/ belongs to the sound build.
OWNED = ("Armatures", "misc", "scenes", "starsPop", "promotion")
# The list of files the art build wrote last time: only those are ever removed, so files
# others put beside them (a hand-written stand-in scene) stay.
MANIFEST = "art-files.txt"


class Out:
    def __init__(self, resources, staging):
        self.resources = resources
        self.staging = staging
        self._jobs = []   # (svg text, png path, quantize)
        self.names = {}   # resource name (as the game looks it up) -> staged path

    def _stage(self, folder, name):
        if folder not in OWNED:
            raise ValueError(f"{name}: folder {folder!r} is not one the art build owns")
        if name in self.names:
            raise ValueError(f"{name}: written twice")
        p = os.path.join(self.staging, folder, name)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        self.names[name] = p
        return p

    def png(self, name, svg, folder="misc", quantize=True):
        """Queues svg (an Svg or its text) to be rendered as resources/<folder>/<name>."""
        text = svg if isinstance(svg, str) else svg.doc()
        self._jobs.append((text, self._stage(folder, name), quantize))

    def text(self, name, content, folder="scenes"):
        with open(self._stage(folder, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)

    def staged(self, name):
        return self.names[name]

    def run(self):
        with tempfile.TemporaryDirectory() as tmp:
            with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
                jobs = [pool.submit(_render, text, dst, q, tmp, i)
                        for i, (text, dst, q) in enumerate(self._jobs)]
                for j in jobs:
                    j.result()
        self._jobs = []

    def sync(self):
        """Copies changed files into resources/, removes files the build wrote last time
        and no longer writes, records what it wrote; returns (written, unchanged, removed)."""
        written, same, removed = [], [], []
        manifest = os.path.join(self.resources, MANIFEST)
        before = set()
        if os.path.isfile(manifest):
            with open(manifest, encoding="utf-8") as f:
                before = {line.strip() for line in f if line.strip() and not line.startswith("#")}
        now = set()
        for folder in OWNED:
            src_root = os.path.join(self.staging, folder)
            for rel in sorted(_walk(src_root)):
                name = os.path.join(folder, rel)
                now.add(name)
                s, d = os.path.join(src_root, rel), os.path.join(self.resources, name)
                if os.path.exists(d) and filecmp.cmp(s, d, shallow=False):
                    same.append(name)
                    continue
                os.makedirs(os.path.dirname(d), exist_ok=True)
                shutil.copyfile(s, d)
                written.append(name)
        for name in sorted(before - now):
            p = os.path.join(self.resources, name)
            if os.path.isfile(p):
                os.remove(p)
                removed.append(name)
        for folder in OWNED:
            _prune(os.path.join(self.resources, folder))
        with open(manifest, "w", encoding="utf-8", newline="\n") as f:
            f.write("# Files the art build (tools/assets/build.py) writes; it removes only these.\n")
            f.write("".join(n + "\n" for n in sorted(now)))
        return written, same, removed


def _walk(root):
    if not os.path.isdir(root):
        return
    for d, _, files in os.walk(root):
        for f in files:
            yield os.path.relpath(os.path.join(d, f), root)


def _prune(root):
    if not os.path.isdir(root):
        return
    for d, dirs, files in sorted(os.walk(root, topdown=False), reverse=False):
        if d != root and not os.listdir(d):
            os.rmdir(d)


def render_svg(text, dst, quantize=True, tmp=None):
    """Renders one SVG text to a PNG file; used by the build and by the previews."""
    with tempfile.TemporaryDirectory(dir=tmp) as t:
        _render(text, dst, quantize, t, 0)


def _render(text, dst, quantize, tmp, i):
    src = os.path.join(tmp, f"{i}.svg")
    raw = os.path.join(tmp, f"{i}.png")
    with open(src, "w", encoding="utf-8") as f:
        f.write(text)
    subprocess.run(["rsvg-convert", "-f", "png", "-o", raw, src], check=True)
    if not quantize:
        shutil.move(raw, dst)
        return
    # pngquant exits 99 when it cannot reach the quality floor; keep the lossless file then.
    q = os.path.join(tmp, f"{i}.q.png")
    r = subprocess.run(["pngquant", "--quality=70-95", "--speed", "1", "--strip",
                        "--force", "--output", q, raw])
    if r.returncode == 0 and os.path.getsize(q) < os.path.getsize(raw):
        shutil.move(q, dst)
    else:
        shutil.move(raw, dst)
