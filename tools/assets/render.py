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
# Folders under resources/ that the art build owns; sounds/ belongs to the sound build.
OWNED = ("Armatures", "misc", "scenes", "starsPop", "promotion")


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
        """Copies changed files into resources/, removes files the build no longer writes
        from the owned folders, returns (written, unchanged, removed) lists."""
        written, same, removed = [], [], []
        for folder in OWNED:
            src_root = os.path.join(self.staging, folder)
            dst_root = os.path.join(self.resources, folder)
            src_files = set(_walk(src_root))
            for rel in sorted(src_files):
                s, d = os.path.join(src_root, rel), os.path.join(dst_root, rel)
                if os.path.exists(d) and filecmp.cmp(s, d, shallow=False):
                    same.append(os.path.join(folder, rel))
                    continue
                os.makedirs(os.path.dirname(d), exist_ok=True)
                shutil.copyfile(s, d)
                written.append(os.path.join(folder, rel))
            for rel in sorted(set(_walk(dst_root)) - src_files):
                os.remove(os.path.join(dst_root, rel))
                removed.append(os.path.join(folder, rel))
            _prune(dst_root)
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
