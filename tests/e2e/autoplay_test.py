"""The bot in the real window.

It wins three levels and then quits the game; afterwards the progress file
holds 4 unlocked levels of the first pack. Then, for each way a game is told
to stop (the window's close button, SIGTERM, SIGINT, SIGHUP), the bot wins
one level and the game is stopped during the victory pause, before the panel
opens: the win is kept, the preferences are on disk and the game exits 0.

    python3 autoplay_test.py BUILD_DIR OUTPUT_DIR     (under xvfb_run.sh)
"""

import concurrent.futures
import os
import signal
import time

from kindred_e2e import Game, arguments, data_folder, fail, unlocked

STOPS = [
    ("the close button", lambda game: game.close()),
    ("SIGTERM", lambda game: game.proc.send_signal(signal.SIGTERM)),
    ("SIGINT", lambda game: game.proc.send_signal(signal.SIGINT)),
    ("SIGHUP", lambda game: game.proc.send_signal(signal.SIGHUP)),
]


def three_wins(build, out):
    data = data_folder(out, "three-wins")
    game = Game(build, data, "--autoplay", 3, "--seed", 3, "--screenshot", os.path.join(out, "autoplay_last.png"))
    try:
        game.find_window()  # a real window, not the headless run
        status = game.wait_exit(timeout=90)
    finally:
        game.stop()
    lines = game.lines()
    errors = [l for l in lines if l.startswith("ERROR")]
    if status != 0 or errors:
        return ["exit %d, errors: %s" % (status, errors[:5])]
    if "INFO  autoplay: won 3 of 3" not in lines:
        return ["the bot did not report three wins"]
    if unlocked(build, data) != 4:
        return ["the progress file holds %d unlocked levels of the first pack, not 4" % unlocked(build, data)]
    return []


def stopped_in_the_pause(build, out, stop):
    name, act = stop
    data = data_folder(out, "stopped-by-" + name.replace(" ", "-"))
    game = Game(build, data, "--autoplay", 1, "--seed", 3)
    try:
        game.find_window()
        game.wait_line(r"^INFO  true$", timeout=60)  # the save of the winning swap
        act(game)
        asked = time.time()
        status = game.wait_exit(timeout=10)
        took = time.time() - asked
    finally:
        game.stop()
    lines = game.lines()
    problems = []
    if status != 0:
        problems.append("exit %d" % status)
    if any(l.startswith("INFO  autoplay: won") for l in lines):
        problems.append("the game was not stopped in the victory pause")
    if unlocked(build, data) != 2:
        problems.append("the progress file holds %d unlocked levels of the first pack, not 2" % unlocked(build, data))
    with open(os.path.join(data, "preferences.txt"), errors="replace") as f:
        if "EasyPack" not in f.read():
            problems.append("the preferences were not written")
    if name.startswith("SIG") and "INFO  stopping at the request of " + name not in lines:
        problems.append("no line says the game stopped at the request of " + name)
    print("%-20s exit %s after %.2f s" % (name, status, took))
    return problems


def main():
    build, out = arguments()
    jobs = [("three wins", lambda: three_wins(build, out))]
    jobs += [("stopped by " + stop[0], lambda stop=stop: stopped_in_the_pause(build, out, stop)) for stop in STOPS]
    # The bot drives each game through its own events, so the windows may overlap.
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(jobs)) as pool:
        results = list(pool.map(lambda job: job[1](), jobs))
    failed = False
    for (name, _), problems in zip(jobs, results):
        print("%-32s %s" % (name, "FAIL" if problems else "ok"))
        for p in problems:
            print("    " + p)
        failed = failed or bool(problems)
    if failed:
        fail("see above")


if __name__ == "__main__":
    main()
