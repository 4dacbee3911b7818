#!/usr/bin/env python3
"""The game's start-up in a window, from its own report, over several runs.

Runs `kindred --startup-report` again and again and takes medians of the
report's "first frame presented" and "main menu ready after the loading
wait", of the logged "first frame after N ms" (counted from the game's
set-up, so without the loading of the executable), and of the CPU time of the whole run (user and system, every thread),
for a player's first start (an empty data folder, so the defaults are
written) and for a returning player (the folder of a run before). Given
several builds, it alternates between them round by round, so that a busy
shared machine weighs on each alike. Prints measure|case|figure lines.

    startup.py BUILD_DIR [BUILD_DIR...] [--rounds N]

Needs DISPLAY; without it SDL draws offscreen and the figures say less.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile


def one_run(build, data):
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    with tempfile.TemporaryFile(mode="w+") as log:
        proc = subprocess.Popen([os.path.join(build, "kindred"), "--startup-report", "--data-dir", data],
                                stdout=subprocess.PIPE, stderr=log, env=env, text=True)
        out = proc.stdout.read()
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = status
        log.seek(0)
        out += log.read()
    figures = {}
    for key, pattern in (("first", r"first frame presented\s+([0-9.]+) ms"),
                         ("after", r"after the loading wait\s+([0-9.]+) ms"),
                         ("logged", r"first frame after ([0-9]+) ms")):
        found = re.search(pattern, out)
        if found:
            figures[key] = float(found.group(1))
    figures["cpu"] = (usage.ru_utime + usage.ru_stime) * 1000
    return figures if status == 0 and len(figures) == 4 else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    runs = {(b, kind): [] for b in args.builds for kind in ("first start", "returning player")}
    for _ in range(args.rounds):
        for build in args.builds:
            data = tempfile.mkdtemp(prefix="kindred-startup-bench-")
            try:
                for kind in ("first start", "returning player"):
                    figures = one_run(build, data)
                    if figures:
                        runs[(build, kind)].append(figures)
            finally:
                shutil.rmtree(data, ignore_errors=True)

    def median(values, key):
        return statistics.median(v[key] for v in values)

    for build in args.builds:
        where = "" if len(args.builds) == 1 else " (%s)" % build
        for kind in ("returning player", "first start"):
            values = runs[(build, kind)]
            if not values:
                print("Start to first frame|kindred --startup-report in a window, %s%s|failed" % (kind, where))
                continue
            case = "kindred --startup-report in a window, %s, median of %d%s" % (kind, len(values), where)
            print("Start to first frame|%s|%.1f ms" % (case, median(values, "first")))
            print("Start to first frame|%s, the game's logged first frame (from its set-up)|%.0f ms" %
                  (case, median(values, "logged")))
            print("Menu ready after the loading wait|%s|%.1f ms" % (case, median(values, "after")))
            print("Start-up CPU|%s, user and system to the main menu|%.1f ms" % (case, median(values, "cpu")))


if __name__ == "__main__":
    sys.exit(main())
