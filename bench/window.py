#!/usr/bin/env python3
"""The game in a real X window, beside a peer puzzle game on the same server.

For the game: a still board's CPU with the music off and on, the main menu's
with its music, the time from a pointer move during a slow drag to the
window's next damage, the CPU of a fast drag, and the private (anonymous)
memory on a board. For the peer (sgt-untangle, when installed): the same,
dragging one of its points. Rounds alternate between the two, so that the
load of a shared machine falls on both alike; figures are medians over the
rounds. The pointer is driven by x_probe (bench/x_probe.c), which also
watches the damage.

    window.py BUILD_DIR [--rounds N] [--idle SECONDS] [--peer PATH]

Needs DISPLAY naming an X server with the DAMAGE and XTEST extensions (Xvfb
has both). Prints one line per figure: measure|case|figure.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from kindred_e2e import Game  # noqa: E402

PLAY = (540, 1000)
FIRST_PACK = (540, 1565)
FIRST_LEVEL = (156, 1560)
GUIDE_SKIP = (540, 140)


def thread_seconds(pid):
    """CPU time of each thread, to the nanosecond (the scheduler's own count)."""
    times = {}
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                times[task] = int(f.read().split()[0]) / 1e9
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return times


def cpu_since(pid, before):
    """CPU time spent since `before` (thread_seconds) by the threads alive now.

    A thread that ended in between takes its time with it; one that began
    counts in full."""
    return sum(t - before.get(task, 0) for task, t in thread_seconds(pid).items())


def anonymous_mb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("RssAnon:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def idle_cpu(pid, seconds):
    """Per cent of one core over `seconds` of doing nothing."""
    before, start = thread_seconds(pid), time.time()
    time.sleep(seconds)
    return 100 * cpu_since(pid, before) / (time.time() - start)


def probe(build, *args):
    out = subprocess.run([os.path.join(build, "bench", "x_probe"), *map(str, args)], capture_output=True,
                         text=True, timeout=60)
    if out.returncode != 0:
        raise RuntimeError("x_probe %s: %s" % (" ".join(map(str, args)), out.stderr.strip()))
    return out.stdout.split()


def drags(build, pid, window, x, y):
    """Slow-drag latency (p50, p90 ms) and fast-drag CPU (per cent of a core)."""
    slow = probe(build, window, x, y, "slow", 40, 50)
    before, start = thread_seconds(pid), time.time()
    probe(build, window, x, y, "fast", 3, 4)
    fast = 100 * cpu_since(pid, before) / (time.time() - start)
    return float(slow[1]), float(slow[2]), fast


def board(build, music, idle):
    data = tempfile.mkdtemp(prefix="kindred-window-bench-")
    if not music:
        with open(os.path.join(data, "preferences.txt"), "w") as f:
            f.write('int "MUSIC_ON" 0\n')
    game = Game(build, data, "--dev", "--seed", "7", "--window", "540x960")
    try:
        game.find_window()
        game.wait_line("dev: view MainMenu")
        time.sleep(1.5)
        result = {}
        if music:
            result["menu"] = idle_cpu(game.proc.pid, idle)
        game.click_canvas(*PLAY)
        game.wait_line("dev: view PackSelect")
        time.sleep(0.6)
        game.click_canvas(*FIRST_PACK)
        game.wait_line("dev: view LevelSelect")
        time.sleep(0.8)
        game.click_canvas(*FIRST_LEVEL)
        where = game.wait_board()
        time.sleep(1.0)
        # The first level's guide (a hand carrying a card, again and again)
        # is animation, not a still board: its Skip button puts it away.
        game.click_canvas(*GUIDE_SKIP)
        # The deal's animation ends, and the sound output, quiet since the
        # last click, closes with its thread (1 to 2 s).
        time.sleep(2.5)
        result["still"] = idle_cpu(game.proc.pid, idle)
        result["memory"] = anonymous_mb(game.proc.pid)
        if not music:
            free = [p for p in range(len(where["screen"])) if p not in where["LockedList"]]
            x, y = where["screen"][free[0]]
            result["p50"], result["p90"], result["fast"] = drags(build, game.proc.pid, int(game.window), x, y)
        return result
    finally:
        game.stop()
        shutil.rmtree(data, ignore_errors=True)


def peer(build, path, idle):
    proc = subprocess.Popen([path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = None
        deadline = time.time() + 10
        name = os.path.basename(path).replace("sgt-", "").capitalize()
        while not window and time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                                   text=True).stdout.split()
            window = int(found[-1]) if found else None
            time.sleep(0.2)
        if not window:
            raise RuntimeError("no window of %s" % path)
        time.sleep(1.0)
        result = {"still": idle_cpu(proc.pid, idle), "memory": anonymous_mb(proc.pid)}
        _, x, y = probe(build, window, "find", "0000ff")
        result["p50"], result["p90"], result["fast"] = drags(build, proc.pid, window, x, y)
        return result
    finally:
        proc.kill()
        proc.wait()


def median(results, key):
    values = [r[key] for r in results if key in r]
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--idle", type=float, default=10)
    parser.add_argument("--peer", default="/usr/games/sgt-untangle")
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("window.py: no DISPLAY")
    has_peer = os.access(args.peer, os.X_OK)
    off, on, other = [], [], []
    for _ in range(args.rounds):
        off.append(board(args.build, False, args.idle))
        if has_peer:
            other.append(peer(args.build, args.peer, args.idle))
        on.append(board(args.build, True, args.idle))
    peer_name = os.path.basename(args.peer)
    rows = [
        ("Still CPU", "still board, music off, %g s" % args.idle, "%.3f %% of one core" % median(off, "still")),
        ("Still CPU", "still board, music on", "%.3f %% of one core" % median(on, "still")),
        ("Still CPU", "main menu, music on", "%.3f %% of one core" % median(on, "menu")),
        ("Slow-drag latency", "pointer moved every 50 ms, to the window's damage",
         "p50 %.2f ms, p90 %.2f ms" % (median(off, "p50"), median(off, "p90"))),
        ("Fast-drag CPU", "pointer moved every 4 ms for 3 s", "%.2f %% of one core" % median(off, "fast")),
        ("Anonymous memory", "on a board, 540x960", "%.1f MB" % median(off, "memory")),
    ]
    if other:
        rows += [
            ("Still CPU", "%s, still" % peer_name, "%.3f %% of one core" % median(other, "still")),
            ("Slow-drag latency", "%s, dragging a point" % peer_name,
             "p50 %.2f ms, p90 %.2f ms" % (median(other, "p50"), median(other, "p90"))),
            ("Fast-drag CPU", "%s, same drag" % peer_name, "%.2f %% of one core" % median(other, "fast")),
            ("Anonymous memory", "%s" % peer_name, "%.1f MB" % median(other, "memory")),
        ]
    for row in rows:
        print("|".join(row))


if __name__ == "__main__":
    main()
