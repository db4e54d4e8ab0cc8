#!/usr/bin/env python3
"""Build every sound of the game from assets/sounds/sounds.toml into resources/.

    python3 tools/assets/sound/build.py [--resources DIR] [--recipe FILE] [--only NAME ...]

Prints one line per file written (name, length, size) and the totals. Another builder may
import this module and call build(resources_dir) instead; it returns the written paths.
Needs sox (with MP3 support), espeak-ng and lame: scripts/install-deps --assets.
"""
import argparse
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import sound_effects as effects  # noqa: E402
import music_loop as music  # noqa: E402
import sound_recipe as recipe  # noqa: E402
import sox_tools as tools  # noqa: E402
import voice_lines as voice  # noqa: E402


def build_one(kind, name, rcp, resources, work):
    rate = rcp["output"]["rate"]
    ceiling = rcp["output"]["peak_ceiling_db"]
    out = recipe.output_path(resources, name)
    if kind == "music":
        final = music.build(name, rcp["music"][name], rate, ceiling, work, out)
    elif kind == "effect":
        final = effects.build(name, rcp["effects"]["sound"][name], rcp["effects"], rate,
                              ceiling, work, out)
    else:
        final = voice.build(name, rcp["voice"]["lines"][name], rcp["voice"], rate, ceiling,
                            work, out)
    return out, tools.samples(final) / float(rate)


def build(resources=recipe.DEFAULT_RESOURCES, recipe_path=recipe.DEFAULT_RECIPE, only=None,
          log=print):
    """Build the sounds (all, or the names in `only`); returns the list of paths written."""
    tools.require("sox", "soxi", "espeak-ng", "lame")
    rcp = recipe.load(recipe_path)
    todo = [(k, n) for k, n in recipe.names(rcp) if not only or n in only]
    unknown = set(only or []) - {n for _, n in todo}
    if unknown:
        raise tools.ToolError("not in the recipe: %s" % ", ".join(sorted(unknown)))
    written, total = [], 0
    start = time.monotonic()
    for kind, name in todo:
        with tempfile.TemporaryDirectory(prefix="salon-sound-") as work:
            out, seconds = build_one(kind, name, rcp, resources, work)
        size = out.stat().st_size
        total += size
        written.append(out)
        log("sound: %-6s %-40s %5.2f s %7d bytes  %s" % (
            kind, name, seconds, size, out.relative_to(Path(resources).parent)
            if Path(resources).parent in out.parents else out))
    log("sound: wrote %d files, %d bytes in all, in %.1f s"
        % (len(written), total, time.monotonic() - start))
    return written


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[1])
    ap.add_argument("--resources", type=Path, default=recipe.DEFAULT_RESOURCES,
                    help="resource root to write into (default: the repository's resources/)")
    ap.add_argument("--recipe", type=Path, default=recipe.DEFAULT_RECIPE)
    ap.add_argument("--only", nargs="+", metavar="NAME", help="build just these names")
    args = ap.parse_args(argv)
    try:
        build(args.resources, args.recipe, args.only)
    except (tools.ToolError, ValueError, KeyError) as e:
        print("sound: error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
