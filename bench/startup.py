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
An X server whose last client leaves resets itself, and the next client
waits for that: a desktop, with its window manager and panels, never does.
So that each run starts as on a desktop, the benchmark stays connected to the
server from the first run to the last.
"""
import argparse
import os
import re
import shutil
import socket
import statistics
import struct
import subprocess
import sys
import tempfile


def x_cookie(display):
    """The MIT-MAGIC-COOKIE-1 xauth knows for the display, or b"" for none."""
    try:
        listed = subprocess.run(["xauth", "list", display], capture_output=True, text=True, timeout=10).stdout
    except (OSError, subprocess.SubprocessError):
        return b""
    for line in listed.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] == "MIT-MAGIC-COOKIE-1":
            return bytes.fromhex(parts[2])
    return b""


def hold_x_server():
    """A connection to DISPLAY's server that stays open, or None (with a note why)."""
    display = os.environ.get("DISPLAY", "")
    found = re.fullmatch(r"(?:unix)?:(\d+)(?:\.\d+)?", display)
    if not found:
        print("startup: not holding %r open (not a local display); runs may pay the server's reset" % display,
              file=sys.stderr)
        return None
    path = "/tmp/.X11-unix/X" + found.group(1)
    for cookie in (b"", x_cookie(display)):
        conn = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            try:
                conn.connect("\0" + path)
            except OSError:
                conn.connect(path)
            name = b"MIT-MAGIC-COOKIE-1" if cookie else b""
            pad = lambda b: b + b"\0" * (-len(b) % 4)
            conn.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, len(name), len(cookie)) + pad(name) + pad(cookie))
            reply = conn.recv(8)
            if reply[:1] == b"\x01":
                return conn
        except OSError:
            pass
        conn.close()
    print("startup: the X server refused a connection; runs may pay its reset", file=sys.stderr)
    return None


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
    held = hold_x_server()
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

    if held:
        held.close()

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
