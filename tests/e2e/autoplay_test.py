"""The bot wins three levels in the real window and then quits the game;
afterwards the progress file holds 4 unlocked levels of the first pack.

    python3 autoplay_test.py BUILD_DIR OUTPUT_DIR     (under xvfb_run.sh)
"""

import os
import sys
import tempfile

from kindred_e2e import Game, fail, unlocked


def main():
    build, out = sys.argv[1], sys.argv[2]
    if not os.path.isdir(os.path.join(build, "assets", "Levels")):
        print("skip: the build has no level packs")
        sys.exit(77)
    os.makedirs(out, exist_ok=True)
    data = tempfile.mkdtemp(prefix="kindred-autoplay-")
    game = Game(build, data, "--autoplay", 3, "--seed", 3, "--screenshot", os.path.join(out, "autoplay_last.png"))
    try:
        game.find_window()  # a real window, not the headless run
        status = game.wait_exit(timeout=90)
    finally:
        game.stop()
    lines = game.lines()
    errors = [l for l in lines if l.startswith("ERROR")]
    if status != 0 or errors:
        fail("exit %d, errors: %s" % (status, errors[:5]))
    if "INFO  autoplay: won 3 of 3" not in lines:
        fail("the bot did not report three wins")
    if unlocked(build, data) != 4:
        fail("the progress file holds %d unlocked levels of the first pack, not 4" % unlocked(build, data))
    print("autoplay in a window: ok")


if __name__ == "__main__":
    main()
