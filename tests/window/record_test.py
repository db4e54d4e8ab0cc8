#!/usr/bin/env python3
"""A session played in the window with a synthetic mouse is recorded as a script
(--record); the script replayed headless goes through the same scenes, in the same order.

usage: record_test.py SALON RESOURCES WORKDIR
"""
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_test import close_window, fail, trace_events, virtual_display, wait_for, xdotool  # noqa: E402

# Where the player clicks, in design space (640 x 960, origin bottom-left).
PLAY = (404, 764)
GIRL_1 = (165, 470)
NEXT_ARROW = (568, 64)
HAIR_SPA_CARD = (170, 650)
SCENE_TIMEOUT = 60
ATTEMPTS = 4


def scene_finished(trace, name):
    return lambda: any(e["event"] == "scene" and e["name"] == name and e["phase"] == "finished"
                       for e in trace_events(trace))


def reached(predicate, seconds):
    """True once predicate holds, False after the given wall seconds."""
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        time.sleep(0.1)
    return False


def scenes(trace):
    return [(e["name"], e["phase"]) for e in trace_events(trace) if e["event"] == "scene"]


def letterboxed(window_w, window_h, design):
    """The window point where a design point is drawn: the 640 x 960 screen, fitted and centred."""
    scale = min(window_w / 640, window_h / 960)
    w, h = round(640 * scale), round(960 * scale)
    x0, y0 = (window_w - w) // 2, (window_h - h) // 2
    return int(x0 + design[0] / 640 * w), int(y0 + (960 - design[1]) / 960 * h)


def main():
    salon, resources, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    recorded_trace = os.path.join(work, "window.jsonl")
    replayed_trace = os.path.join(work, "replay.jsonl")
    script = os.path.join(work, "recorded", "session.salon")  # its folder is made by salon
    with virtual_display(600, "1280x1100x24") as (env, display, processes):
        game = subprocess.Popen([salon, "--no-ads", "--resources", resources, "--data-dir", os.path.join(work, "data"),
                                 "--trace", recorded_trace, "--record", script], env=env)
        processes.append(game)
        window = wait_for(lambda: xdotool(env, "search", "--name", "^Salon$"), 15, "the window").split()[0]
        # A window wider than the phone: the clicks go through the letterbox.
        xdotool(env, "windowsize", "--sync", window, "900", "960")
        geometry = dict(line.split("=") for line in
                        xdotool(env, "getwindowgeometry", "--shell", window).splitlines() if "=" in line)
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])

        def click(design):
            x, y = letterboxed(width, height, design)
            xdotool(env, "mousemove", "--window", window, str(x), str(y))
            xdotool(env, "click", "1")

        def key(name):
            xdotool(env, "key", "--window", window, name)

        def until_scene(actions, name, what):
            # On a loaded machine the window's frames come slowly and the game's clock lags the
            # wall clock, so a click can arrive while the scene still refuses touches (buttons
            # popping in, the touch gate shut). Such a click changes nothing; the session is
            # recorded with it and replays it to the same effect, so trying again is safe.
            # Only a click that started no scene change is tried again.
            for _ in range(ATTEMPTS):
                before = len(scenes(recorded_trace))
                for action in actions:
                    action()
                if reached(lambda: len(scenes(recorded_trace)) > before, SCENE_TIMEOUT / ATTEMPTS):
                    wait_for(scene_finished(recorded_trace, name), SCENE_TIMEOUT, what)
                    return
            fail("timed out waiting for " + what)

        wait_for(scene_finished(recorded_trace, "MainMenu"), SCENE_TIMEOUT, "the main menu")
        time.sleep(2.5)  # the buttons pop in
        until_scene([lambda: click(PLAY)], "GamePlaySceneSelection", "the girl selection")
        time.sleep(0.5)
        until_scene([lambda: click(GIRL_1), lambda: time.sleep(0.5), lambda: click(NEXT_ARROW)],
                    "GamePlaySceneLevelSelection", "the activity selection")
        time.sleep(1.5)
        until_scene([lambda: click(HAIR_SPA_CARD)], "GamePlaySceneHairSpa", "the hair spa")
        time.sleep(0.5)
        key("Escape")  # back: the exit dialog
        time.sleep(1.0)
        key("Escape")  # back again: it closes
        time.sleep(1.0)
        close_window(display, int(window))
        try:
            game.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("the game did not end when its window closed")
        if not os.path.exists(script):
            fail("no recorded script at " + script)
        text = open(script).read()
        for line in ("tap @play", "key back"):
            if line not in text:
                fail("the recorded script has no '%s' line:\n%s" % (line, text))

        replay = subprocess.run([salon, "--headless", "--no-ads", "--resources", resources, "--data-dir",
                                 os.path.join(work, "replay-data"), "--script", script, "--trace", replayed_trace],
                                env=dict(env, SDL_VIDEODRIVER="dummy", DISPLAY=""), capture_output=True, text=True,
                                timeout=120)
        if replay.returncode != 0:
            fail("the replay exited %d: %s" % (replay.returncode, replay.stderr))
        played, replayed = scenes(recorded_trace), scenes(replayed_trace)
        if played != replayed:
            fail("the replay went through other scenes:\nplayed   %s\nreplayed %s\nscript:\n%s" % (played, replayed, text))
        if ("GamePlaySceneHairSpa", "finished") not in replayed:
            fail("the replay did not reach the hair spa: %s" % replayed)
        print("record test: %d scene events played and replayed alike" % len(played))


if __name__ == "__main__":
    main()
