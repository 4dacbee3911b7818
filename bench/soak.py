#!/usr/bin/env python3
"""Private (anonymous) memory while the bot plays many levels.

Headless, the bot plays 1,000 levels in well under a minute, which shows the
game's own memory staying flat; in a window it plays as a person would see it
(a few seconds a level), so a shorter run there shows the pictures' textures
coming and going with the boards. Samples RssAnon every 20 ms and prints one
line per run: measure|case|figure, with the figure after level 10, the
highest after that, and the last before the game ended.

    soak.py BUILD_DIR [--levels N] [--window-levels M]

The window run needs DISPLAY; without it only the headless run is made.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time


def anonymous_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("RssAnon:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return None


def won(path):
    with open(path, errors="replace") as f:
        return sum(1 for line in f if line.startswith("INFO  autoplay: won"))


def soak(build, levels, headless):
    data = tempfile.mkdtemp(prefix="kindred-soak-")
    try:
        return soak_in(build, levels, headless, data)
    finally:
        shutil.rmtree(data, ignore_errors=True)


def soak_in(build, levels, headless, data):
    err = os.path.join(data, "stderr")
    args = [os.path.join(build, "kindred"), "--autoplay", str(levels), "--seed", "11", "--data-dir", data]
    args += ["--headless"] if headless else ["--window", "540x960"]
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    with open(err, "w") as stderr:
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=stderr, env=env)
    at_10 = highest = last = None
    checked = 0
    while proc.poll() is None:
        sample = anonymous_kb(proc.pid)
        if sample is not None:
            last = sample
            if at_10 is None and time.time() - checked > 0.2:
                checked = time.time()
                if won(err) >= 10:
                    at_10 = sample
            if at_10 is not None:
                highest = max(highest or 0, sample)
        time.sleep(0.02)
    if proc.returncode != 0 or won(err) != levels or at_10 is None:
        return "failed (exit %d, %d of %d levels won)" % (proc.returncode, won(err), levels)
    return "%.1f MB after level 10, highest after it %.1f MB, at the end %.1f MB" % (
        at_10 / 1024, highest / 1024, last / 1024)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--levels", type=int, default=1000)
    parser.add_argument("--window-levels", type=int, default=60)
    args = parser.parse_args()
    print("Anonymous memory|%d levels by the bot, headless|%s" % (args.levels, soak(args.build, args.levels, True)))
    if os.environ.get("DISPLAY") and args.window_levels > 10:
        print("Anonymous memory|%d levels by the bot in a window, 540x960|%s" %
              (args.window_levels, soak(args.build, args.window_levels, False)), flush=True)


if __name__ == "__main__":
    sys.exit(main())
