"""The road of one level, played in the real window with the mouse.

Main menu, whose Play the keyboard reaches, where Escape closes the language screen and choosing German turns
every label of the menu at once (the same pixels as a fresh start in German);
Play, the easy pack, level 1, whose first-run guide is skipped; a drag swaps
two cards on screen, a drag let go over its own place or below the board and
a drag of a pre-locked card change nothing, nor does Escape during a drag;
Escape closes the pause screen and
the help panel; the level is solved with drags
computed from the "dev: board" line; the victory panel leads back to the
level screen; the game quits through its quit question. A second run with
Tab stays inside the victory panel; a second run with
the same data folder offers level 2, and the progress file holds 2 unlocked
levels of the easy pack. A picture of every screen goes to the output folder.

    python3 road_test.py BUILD_DIR OUTPUT_DIR     (under xvfb_run.sh)
"""

import os

from kindred_e2e import Game, arguments, data_folder, difference, fail, pause, solve, swap_on_board, unlocked, xdotool

# Canvas points (1080 x 1920, y up) of the controls, as the scenes lay them out.
PLAY = (540, 1000)             # main menu: the Play button
FIRST_PACK = (540, 1565)       # pack screen: the first pack's button
def LEVEL_TILE(n):             # level screen: tile of level n (1-5, the first row)
    return (156 + 192 * (n - 1), 1560)
VICTORY_BACK = (540, 600)      # victory panel: back to the levels
QUIT_YES = (340, 750)          # quit question: yes
LANGUAGE = (540, 810)          # main menu: the Language button
GERMAN = (540, 1235)           # language screen: Deutsch
ENGLISH = (540, 1385)          # language screen: English
LANGUAGE_OK = (540, 360)       # language screen: OK
GUIDE_SKIP = (540, 140)        # first board: the guide's Skip
HELP = (970, 1800)             # board: the help button

CARD = 50                      # half the side of the square compared on a card, in window pixels


def main():
    build, out = arguments()
    data = data_folder(out, "road")
    shot = lambda game, name: game.shoot(os.path.join(out, name))

    def still_shot(game, name):
        picture = game.still()
        picture.save_png(os.path.join(out, name))
        return picture

    game = Game(build, data, "--dev", "--seed", "7", log_name="first.err")
    try:
        game.find_window()
        game.wait_line("dev: view MainMenu")
        menu = still_shot(game, "01_main_menu.png")  # with the atlas's pictures in place
        whole = lambda picture: picture.region(picture.width // 2, picture.height // 2, max(picture.width, picture.height))

        # Escape closes the language screen and nothing else.
        game.click_canvas(*LANGUAGE)
        if not game.wait_picture(lambda p: difference(whole(p), whole(menu)) >= 3):
            fail("the language screen did not open")
        game.key("Escape")
        if not game.wait_picture(lambda p: difference(whole(p), whole(menu)) <= 1):
            fail("Escape on the language screen did not bring back the main menu as it was")
        if any("dev: view AreYouSure" in line for line in game.lines()):
            fail("Escape on the language screen reached the quit question behind it")

        # Choosing German turns every label at once: the menu looks like a fresh start in German.
        game.click_canvas(*LANGUAGE)
        pause(0.4)
        game.click_canvas(*GERMAN)
        pause(0.3)
        game.click_canvas(*LANGUAGE_OK)
        pause(0.3)
        german = still_shot(game, "01b_main_menu_german.png")
        fresh = Game(build, data_folder(out, "road-german"), "--dev", "--lang", "German",
                     log_name="german.err")
        try:
            fresh.find_window()
            fresh.wait_line("dev: view MainMenu")
            # A fresh start shows its pictures when its atlas has arrived: the two agree once it has.
            alike = fresh.wait_picture(lambda p: difference(whole(p), whole(german)) <= 1)
            fresh_german = fresh.shoot(os.path.join(out, "01c_fresh_german.png"))
        finally:
            fresh.stop()
        if not alike:
            fail("after choosing German the menu differs from a fresh start in German (difference %.2f)"
                 % difference(whole(german), whole(fresh_german)))
        game.click_canvas(*LANGUAGE)
        pause(0.4)
        game.click_canvas(*ENGLISH)
        pause(0.3)
        game.click_canvas(*LANGUAGE_OK)
        pause(0.4)

        # The keyboard reaches the menu: Tab rings Play (Continue shows only once a level was played), Enter presses it.
        game.key("Tab")
        pause(0.2)
        game.key("Return")
        game.wait_line("dev: view PackSelect")
        still_shot(game, "02_packs.png")

        game.click_canvas(*FIRST_PACK)
        game.wait_line("dev: view LevelSelect")
        still_shot(game, "03_levels.png")  # the list has scrolled to the level to play

        game.click_canvas(*LEVEL_TILE(1))
        board = game.wait_board()
        if (board["pack"], board["level"]) != (0, 0):
            fail("expected level 1 of the first pack, got %s" % board)
        pause(1.0)
        shot(game, "04a_first_run_guide.png")
        game.click_canvas(*GUIDE_SKIP)
        before = still_shot(game, "04_board.png")
        where = [tuple(p) for p in board["screen"]]
        region = lambda picture, p: picture.region(where[p][0], where[p][1], CARD)

        # Two unlocked cards whose swap solves no column, so that no frame appears.
        free = [p for p in range(len(where)) if p not in board["LockedList"]]
        a, b = next((a, b) for a in free for b in free
                    if a // board["rows"] != b // board["rows"]
                    and swap_on_board(board, a, b)["LockedList"] == board["LockedList"])
        if difference(region(before, a), region(before, b)) < 20:
            fail("cards %d and %d look alike before the swap" % (a, b))
        game.drag(where[a], where[b])
        misses = lambda picture: [(p, q, difference(region(picture, p), region(before, q))) for p, q in ((a, b), (b, a))
                                  if difference(region(picture, p), region(before, q)) > 6]
        game.wait_picture(lambda picture: not misses(picture), timeout=5)
        swapped = still_shot(game, "05_swapped.png")
        for p, q, d in misses(swapped):
            fail("after the drag, place %d does not show the card of place %d (difference %.1f)" % (p, q, d))
        board = swap_on_board(board, a, b)

        # Let go over its own place, or far below the board: the card goes back, nothing swaps.
        bottom = max(y for _, y in where)
        for release in (where[a], (where[a][0], min(game.height - 5, bottom + (bottom - where[0][1])))):
            game.drag(where[a], release)
            back = game.still()  # the card has flown back
            for p in range(len(where)):
                d = difference(region(back, p), region(swapped, p))
                if d > 3:
                    fail("a drop at %s changed place %d (difference %.1f)" % (release, p, d))

        # Escape while a card is held puts it back and pauses nothing; letting go then changes nothing.
        game.hold(where[a], where[b])
        xdotool("windowfocus", game.window, "key", "Escape")
        pause(0.5)
        xdotool("mouseup", 1)
        if not game.wait_picture(lambda p: difference(whole(p), whole(swapped)) <= 1):
            fail("Escape during a drag left the board changed (difference %.2f)"
                 % difference(whole(game.picture()), whole(swapped)))

        # Escape closes the pause screen, then the help panel, and the board is as it was.
        for opener in ("Escape", HELP):
            if opener == "Escape":
                game.key("Escape")
            else:
                game.click_canvas(*opener)
            if not game.wait_picture(lambda p: difference(region(p, 5), region(swapped, 5)) >= 3):
                fail("%s showed nothing over the board" % (opener,))
            game.key("Escape")
            if not game.wait_picture(lambda p: difference(whole(p), whole(swapped)) <= 1):
                fail("Escape did not close what %s opened" % (opener,))

        # A pre-locked card cannot be dragged: the board stays as it was.
        locked = board["LockedList"][0]
        target = next(p for p in free if p // board["rows"] != locked // board["rows"])
        game.drag(where[locked], where[target])
        pause(0.2)
        still = still_shot(game, "06_locked_drag.png")  # its shake is over
        for p in range(len(where)):
            d = difference(region(still, p), region(swapped, p))
            if d > 3:
                fail("dragging locked place %d changed place %d (difference %.1f)" % (locked, p, d))

        for x, y in solve(board):
            game.drag(where[x], where[y])
            pause(0.4)
        game.wait_line("dev: victory panel", timeout=15)
        still_shot(game, "07_victory.png")

        # Tab stays inside the panel: next level, levels, next level, levels; Enter takes the levels.
        for _ in range(3):
            game.key("Tab")
            pause(0.15)
        still_shot(game, "07b_victory_focus.png")
        game.key("Return")
        game.wait_line("dev: view LevelSelect")
        still_shot(game, "08_levels_after_win.png")

        # Back, back, back to the quit question, and yes.
        for view in ("PackSelect", "MainMenu", "AreYouSure"):
            game.key("Escape")
            game.wait_line("dev: view " + view)
        still_shot(game, "09_quit_question.png")
        game.click_canvas(*QUIT_YES)
        if game.wait_exit() != 0:
            fail("the game quit with exit code %d" % game.proc.returncode)
    finally:
        game.stop()
    if unlocked(build, data) != 2:
        fail("the progress file holds %d unlocked levels of the first pack, not 2" % unlocked(build, data))

    game = Game(build, data, "--dev", "--seed", "8", log_name="second.err")
    try:
        game.find_window()
        game.wait_line("dev: view MainMenu")
        game.still()
        game.click_canvas(*PLAY)
        game.wait_line("dev: view PackSelect")
        game.still()
        game.click_canvas(*FIRST_PACK)
        game.wait_line("dev: view LevelSelect")
        levels = still_shot(game, "10_levels_after_restart.png")
        tile = lambda n: levels.region(*game.canvas_to_window(*LEVEL_TILE(n)), 40)
        if difference(tile(3), tile(4)) > 3:
            fail("levels 3 and 4 should both show the lock")
        if difference(tile(2), tile(3)) < 15:
            fail("level 2 looks locked after the restart")
        game.click_canvas(*LEVEL_TILE(2))
        board = game.wait_board()
        if (board["pack"], board["level"]) != (0, 1):
            fail("level 2 did not open: %s" % board)
        shot(game, "11_level_2.png")
    finally:
        game.stop()
    if unlocked(build, data) != 2:
        fail("after the restart the progress file holds %d unlocked levels, not 2" % unlocked(build, data))
    print("road of one level: ok, pictures in " + out)


if __name__ == "__main__":
    main()
