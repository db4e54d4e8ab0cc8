#!/usr/bin/env python3
"""Play a script with `salon --observe` and compare what a player saw and heard with its golden file.

A difference fails the test with a readable list: frame, time, then what changed, "-" for a
line only the golden file has and "+" for one only this run has. With SALON_APPROVE=1 in the
environment the run's file becomes the golden file and the list is kept in APPROVE_DIR/NAME.diff
for `make approve` to print.
"""
import argparse
import difflib
import json
import os
import shutil
import subprocess
import sys

SHOWN_LINES = 80  # the first differences shown; the rest are counted


def describe(line):
    """One observation line as a person reads it."""
    try:
        e = json.loads(line)
    except ValueError:
        return line
    head = "frame %s t %s  " % (e.get("frame"), e.get("t"))
    what = e.get("what")
    if what == "node":
        change = e.get("change")
        if change in ("added", "removed"):
            rest = {k: v for k, v in e.items() if k not in ("frame", "t", "what", "node", "change")}
            return head + "%s %s %s" % (e["node"], change, json.dumps(rest) if rest else "")
        return head + "%s %s: %s -> %s" % (e["node"], change, json.dumps(e.get("from")), json.dumps(e.get("to")))
    if what in ("sound", "music"):
        extra = " (loop)" if e.get("loop") else ""
        to = " %s" % e["to"] if "to" in e else ""
        file = " " + e["file"] if "file" in e else ""
        return head + "%s%s %s%s%s" % (what, file, e.get("change"), to, extra)
    if what == "particles":
        return head + "particles %s at %s%s" % (e.get("file"), e.get("at"), " (%s)" % e["node"] if "node" in e else "")
    if what == "host":
        params = " " + json.dumps(e["params"], sort_keys=True) if "params" in e else ""
        return head + "host %s%s" % (e.get("name"), params)
    if what == "link":
        return head + "link %s" % e.get("url")
    if what == "gate":
        return head + "touch gate %s" % e.get("to")
    if what == "scene":
        return head + "scene %s" % e.get("name")
    return head + line


def differences(golden, now):
    """The readable list of what differs, in the order of the run (empty when nothing does)."""
    out = []
    matcher = difflib.SequenceMatcher(a=golden, b=now, autojunk=False)
    for op, a1, a2, b1, b2 in matcher.get_opcodes():
        if op == "equal":
            continue
        out.extend("- " + describe(line) for line in golden[a1:a2])
        out.extend("+ " + describe(line) for line in now[b1:b2])
    return out


def read_lines(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--salon", required=True)
    p.add_argument("--script", required=True)
    p.add_argument("--golden", required=True)
    p.add_argument("--work", required=True, help="a folder of this test's own")
    p.add_argument("--resources", required=True)
    p.add_argument("--approve-dir", required=True)
    a = p.parse_args()

    name = os.path.splitext(os.path.basename(a.golden))[0]
    data = os.path.join(a.work, "data")
    # A fresh data folder: what an earlier run stored (a popup already shown) changes what is seen.
    shutil.rmtree(data, ignore_errors=True)
    observed = os.path.join(a.work, name + ".jsonl")
    run = subprocess.run([a.salon, "--headless", "--script", a.script, "--data-dir", data,
                          "--screenshots", os.path.join(a.work, "shots"), "--resources", a.resources,
                          "--observe", observed])
    if run.returncode != 0:
        print("salon exited with %d" % run.returncode)
        return 1

    golden, now = read_lines(a.golden), read_lines(observed)
    found = differences(golden, now)
    if os.environ.get("SALON_APPROVE") == "1":
        os.makedirs(a.approve_dir, exist_ok=True)
        report = os.path.join(a.approve_dir, name + ".diff")
        if found:
            shutil.copyfile(observed, a.golden)
            with open(report, "w", encoding="utf-8") as f:
                f.write("%s (%d lines):\n%s\n" % (a.golden, len(found), "\n".join(found)))
        elif os.path.exists(report):
            os.remove(report)
        return 0
    if not found:
        return 0
    print("%s: what a player sees and hears differs from %s (- golden, + this run):" % (name, a.golden))
    for line in found[:SHOWN_LINES]:
        print("  " + line)
    if len(found) > SHOWN_LINES:
        print("  ... and %d more; the whole run is in %s" % (len(found) - SHOWN_LINES, observed))
    print("Meant it? `make approve` takes this run as the golden file (read the diff first).")
    return 1


if __name__ == "__main__":
    sys.exit(main())
