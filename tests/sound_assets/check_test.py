#!/usr/bin/env python3
"""The sound check finds what breaks the game's sounds: a missing name, a file the decoder
pads, a wrong sample rate, a line that is too long, a music loop with a gap."""
import array
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
FIXTURES = Path(__file__).resolve().parent / "fixtures"
sys.path.insert(0, str(REPO / "tools" / "assets" / "sound"))

import check  # noqa: E402


def quiet(*_):
    pass


class SoundCheckTest(unittest.TestCase):
    def fresh_tree(self):
        """A copy of the committed sounds in a resource root of its own."""
        tmp = tempfile.TemporaryDirectory()
        self.addCleanup(tmp.cleanup)
        self.resources = Path(tmp.name) / "resources"
        shutil.copytree(REPO / "resources" / "sounds", self.resources / "sounds")

    def faults(self):
        # The committed tree itself, music playback included, is the "sound_assets" test.
        return check.check(self.resources, log=quiet, playback=False)

    def test_each_fault_is_named(self):
        # (file to break, what to do: None deletes it, "x.mp3" puts that fixture in its place,
        # "move:PATH" moves it under resources/; words the fault report must carry)
        cases = [
            ("sounds/dress-up/ex_2.mp3", None, ["dress-up/ex_2.mp3", "not found"]),
            ("sounds/randomly-chioce_is Best.mp3", None, ["chioce_is Best.mp3", "not found"]),
            # Both spellings of the tap sound are one file: losing it loses both names.
            ("sounds/selection.mp3", None, ["sounds/selection.mp3: not found",
                                            "\nselection.mp3: not found"]),
            # "sounds/dressup/0.mp3" keeps its folder: under the root, not beside "sounds".
            ("sounds/dressup/0.mp3", "move:dressup/0.mp3", ["sounds/dressup/0.mp3: not found"]),
            ("sounds/bg.mp3", "untagged_tone.mp3", ["22050 Hz", "no LAME info frame",
                                                    "decodes to"]),
            ("sounds/dressup/3.mp3", "long_tone.mp3", ["sounds/dressup/3.mp3", "want 0.30"]),
        ]
        for target, action, words in cases:
            with self.subTest(target=target, action=action):
                self.fresh_tree()
                path = self.resources / target
                if action is None:
                    path.unlink()
                elif action.startswith("move:"):
                    dest = self.resources / action[len("move:"):]
                    dest.parent.mkdir(parents=True, exist_ok=True)
                    path.rename(dest)
                else:
                    shutil.copyfile(FIXTURES / action, path)
                text = "\n" + "\n".join(self.faults())
                for w in words:
                    self.assertIn(w, text)

    def test_seam_faults_are_found(self):
        pcm = array.array("h", [1000, -1000] * 2000 + [0] * 4000)
        self.assertTrue(any("silence at the loop point" in f for f in check.check_seam(pcm)))
        pcm = array.array("h", range(0, 8000))  # a ramp that never wraps
        self.assertTrue(any("click at the loop point" in f for f in check.check_seam(pcm)))


if __name__ == "__main__":
    unittest.main()
