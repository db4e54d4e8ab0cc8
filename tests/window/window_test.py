#!/usr/bin/env python3
"""The window host under a virtual X display: salon opens a window, a synthetic click on the
sound button reaches the game, a screenshot of the window is not blank, and closing the window
ends the game cleanly with exit code 0.

usage: window_test.py SALON RESOURCES WORKDIR
"""
import contextlib
import glob
import json
import os
import shutil
import struct
import subprocess
import sys
import time

SOUND_BUTTON = (196.52, 772.68)  # the main menu's sound toggle, in design space
# The game runs in real time; a slow (sanitised, loaded) machine may take longer to get there.
MAIN_MENU_TIMEOUT = 60


def fail(message):
    print("window test: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(predicate, seconds, what):
    end = time.time() + seconds
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def trace_events(path):
    try:
        with open(path) as f:
            return [json.loads(line) for line in f if line.endswith("\n")]
    except (OSError, ValueError):
        return []


def trace_has(path, predicate):
    return any(predicate(e) for e in trace_events(path))


def is_sound_off(e):
    return e["event"] == "setting" and e["key"] == "soundState" and e["value"] == "false"


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def close_window(display, window):
    """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    import ctypes
    import ctypes.util
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        fail("cannot open the display to close the window")
    event = Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    x11.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    x11.XFlush(dpy)
    x11.XCloseDisplay(dpy)


def distinct_pixels(xwd_bytes):
    """Counts distinct pixel values of an XWD dump (header fields are big-endian 32-bit)."""
    fields = struct.unpack(">25I", xwd_bytes[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    bits_per_pixel, bytes_per_line, ncolors = fields[11], fields[12], fields[19]
    data = xwd_bytes[header_size + ncolors * 12:]
    step = max(1, bits_per_pixel // 8)
    seen = set()
    for y in range(0, height, 7):
        row = data[y * bytes_per_line:(y + 1) * bytes_per_line]
        for x in range(0, width * step, step * 5):
            seen.add(row[x:x + step])
    return len(seen)


def keep_gl_driver_loaded(env):
    """The window runs with leak detection on. Mesa's software GL driver (swrast_dri.so, what
    SDL's window renderer gets under Xvfb) holds 240 bytes that only its own globals point to;
    SDL unloads the driver at SDL_Quit, before the leak check, which then finds those blocks
    unreferenced and cannot even name their module. Preloading the driver keeps it mapped to
    the end, so its blocks stay reachable: nothing but the driver's own is let through, and a
    leak of ours is still reported. (AddressSanitizer wants to come first in the list of
    libraries; the preloaded driver comes before it, which verify_asan_link_order=0 allows.)"""
    drivers = sorted(glob.glob("/usr/lib/*/dri/swrast_dri.so"))
    if not drivers:
        return
    env["LD_PRELOAD"] = " ".join(filter(None, [env.get("LD_PRELOAD", ""), drivers[0]]))
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"


@contextlib.contextmanager
def virtual_display(first_number, screen):
    """A virtual X display of `screen` ("WxHxD") for the block; yields the environment that
    reaches it and a list of processes to kill if they are still running at the end."""
    display = ":%d" % (first_number + os.getpid() % 300)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", screen, "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    keep_gl_driver_loaded(env)
    env.pop("SDL_VIDEODRIVER", None)
    processes = []
    try:
        wait_for(lambda: subprocess.run(["xdpyinfo"], env=env, capture_output=True).returncode == 0
                 if shutil.which("xdpyinfo") else os.path.exists("/tmp/.X11-unix/X" + display[1:]), 10, "the display")
        yield env, display, processes
    finally:
        for p in processes:
            if p.poll() is None:
                p.kill()
        xvfb.terminate()
        xvfb.wait()


def main():
    salon, resources, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    trace = os.path.join(work, "trace.jsonl")
    with virtual_display(90, "1024x1100x24") as (env, display, processes):
        game = subprocess.Popen([salon, "--resources", resources, "--data-dir", os.path.join(work, "data"),
                                 "--trace", trace], env=env)
        processes.append(game)
        window = wait_for(lambda: xdotool(env, "search", "--name", "^Salon$"), 15, "the window")
        window = window.split()[0]
        wait_for(lambda: trace_has(trace, lambda e: e["event"] == "scene" and e["name"] == "MainMenu"
                                    and e["phase"] == "finished"), MAIN_MENU_TIMEOUT, "the main menu")
        time.sleep(0.5)
        geometry = dict(line.split("=") for line in
                        xdotool(env, "getwindowgeometry", "--shell", window).splitlines() if "=" in line)
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        x = int(SOUND_BUTTON[0] / 640 * width)
        y = int((960 - SOUND_BUTTON[1]) / 960 * height)
        xdotool(env, "mousemove", "--window", window, str(x), str(y))
        xdotool(env, "click", "1")
        wait_for(lambda: trace_has(trace, is_sound_off), 20, "the click to reach the sound button")

        shot = subprocess.run(["xwd", "-silent", "-id", window], env=env, capture_output=True).stdout
        if len(shot) < 100 or distinct_pixels(shot) < 2:
            fail("the window's screenshot is blank")

        close_window(display, int(window))
        try:
            code = game.wait(timeout=15)
        except subprocess.TimeoutExpired:
            fail("the game did not end when its window closed")
        if code != 0:
            fail("exit code %d" % code)

        events = trace_events(trace)
        if not any(is_sound_off(e) for e in events):
            fail("the click did not reach the sound button (no soundState=false in the trace)")
        if not any(e["event"] == "exit" and e["code"] == 0 for e in events):
            fail("no exit event with code 0 in the trace")
        print("window test: window %dx%d, click reached the game, screenshot not blank, closed cleanly" % (width, height))


if __name__ == "__main__":
    main()
