"""The sound recipe (assets/sounds/sounds.toml): loading it and placing its files.

The game looks a name up under each search path, then under the resource root. A name that
starts with "sounds/" is placed under the root as it is; any other name goes into the
"sounds" search-path folder. Both forms of a name then resolve to the file written here.
"""
import tomllib
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]
DEFAULT_RECIPE = REPO / "assets" / "sounds" / "sounds.toml"
DEFAULT_RESOURCES = REPO / "resources"
SOUNDS_FOLDER = "sounds"


def load(path=DEFAULT_RECIPE):
    with open(path, "rb") as f:
        return tomllib.load(f)


def output_path(resources, name):
    """Where the file for a game name is written (relative names only, no '..')."""
    parts = Path(name).parts
    if Path(name).is_absolute() or ".." in parts or not name.endswith(".mp3"):
        raise ValueError("bad sound name %r" % name)
    if parts[0] == SOUNDS_FOLDER:
        return Path(resources) / name
    return Path(resources) / SOUNDS_FOLDER / name


def names(recipe):
    """Every name the recipe builds: (kind, name) in build order."""
    out = [("music", n) for n in recipe.get("music", {})]
    out += [("effect", n) for n in recipe.get("effects", {}).get("sound", {})]
    out += [("voice", n) for n in recipe.get("voice", {}).get("lines", {})]
    return out


def loop_seconds(music):
    """Length of a music loop from its tempo and bars (4/4)."""
    return music["bars"] * 4 * 60.0 / music["tempo"]
