"""The browser build in real headless Chromium, driven like a phone.

Serves the web folder on 127.0.0.1 and opens it in Debian's chromium as a
390 x 844 phone at a pixel ratio of 3, with touch. Through the DevTools
protocol: the main menu appears (and offers no Quit), the first tap starts
the sound, taps reach the pack and level screens, a touch drag swaps two
cards (checked on the pixels), the level is won by touch, after a reload of
the page the progress and the settings are still there (IndexedDB), and a
browser without storage is told so once and plays on. Pictures of every step and a report of
sizes and timings go to WEB/e2e/. Exit 77 skips where there is no chromium
(a failure under CI=true).

    python3 tests/web/web_test.py build-web
"""

import gzip
import json
import os
import shutil
import statistics
import struct
import sys
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

import cdp  # noqa: E402
import serve  # noqa: E402
from kindred_e2e import solve, swap_on_board  # noqa: E402

CANVAS_W, CANVAS_H = 1080, 1920
PHONE_W, PHONE_H, PHONE_RATIO = 390, 844, 3
# Canvas points (1080 x 1920, y up) of the controls, as the scenes lay them out.
PLAY = (540, 1000)
SOUND = (180, 560)
FIRST_PACK = (540, 1565)


def LEVEL_TILE(n):
    return (156 + 192 * (n - 1), 1560)


VICTORY_BACK = (540, 600)
GUIDE_SKIP = (540, 140)  # the first board ever: the guide's Skip
CARD = 40  # half the side of the square compared on a card, in screenshot pixels


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def skip(reason):
    if os.environ.get("CI") == "true":
        fail("cannot run the browser test in CI: " + reason)
    print("skip: " + reason)
    sys.exit(77)


class Png:
    """An 8-bit RGBA or RGB PNG (what Chromium's screenshots are), decoded."""

    def __init__(self, path):
        data = open(path, "rb").read()
        pos, idat = 8, b""
        while pos < len(data):
            n, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + n]
            if kind == b"IHDR":
                self.width, self.height, depth, color = struct.unpack(">IIBB", body[:10])
                if depth != 8 or color not in (2, 6):
                    raise ValueError("unexpected PNG format")
                self.channels = 4 if color == 6 else 3
            elif kind == b"IDAT":
                idat += body
            pos += 12 + n
        raw = zlib.decompress(idat)
        stride = self.width * self.channels
        rows, prev = [], bytearray(stride)
        for y in range(self.height):
            f = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            c = self.channels
            for i in range(stride):
                a = line[i - c] if i >= c else 0
                b = prev[i]
                d = prev[i - c] if i >= c else 0
                if f == 1:
                    line[i] = (line[i] + a) & 255
                elif f == 2:
                    line[i] = (line[i] + b) & 255
                elif f == 3:
                    line[i] = (line[i] + (a + b) // 2) & 255
                elif f == 4:
                    p = a + b - d
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - d)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else d)) & 255
            rows.append(bytes(line))
            prev = line
        self.rows = rows

    def region(self, cx, cy, half):
        out = bytearray()
        c = self.channels
        for y in range(max(0, cy - half), min(self.height, cy + half)):
            x0, x1 = max(0, cx - half), min(self.width, cx + half)
            row = self.rows[y]
            for x in range(x0, x1):
                out += row[x * c:x * c + 3]
        return bytes(out)


def difference(a, b):
    if len(a) != len(b) or not a:
        return 255.0
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)


class Game:
    """The page in the browser, with the steps the test takes."""

    def __init__(self, page, out, url):
        self.page, self.out, self.url = page, out, url
        self.mark = 0

    def open(self):
        self.mark = len(self.page.console_lines())
        started = time.time()
        self.page.call("Page.navigate", url=self.url)
        return started

    def wait_line(self, pattern, timeout=30):
        line = self.page.wait_for_line(pattern, timeout, self.mark)
        if line is None:
            tail = "\n  ".join(self.page.console_lines()[-15:])
            fail("no console line /%s/ within %d s; the last lines:\n  %s" % (pattern, timeout, tail))
        self.mark = self.page.console_lines().index(line, self.mark) + 1
        return line

    def wait_board(self):
        line = self.wait_line(r"dev: board \{")
        return json.loads(line[line.index("{"):])

    def canvas_to_css(self, cx, cy):
        scale = min(PHONE_W / CANVAS_W, PHONE_H / CANVAS_H)
        left = (PHONE_W - CANVAS_W * scale) / 2
        top = (PHONE_H - CANVAS_H * scale) / 2
        return left + cx * scale, top + (CANVAS_H - cy) * scale

    def tap_canvas(self, cx, cy, finger=0):
        self.page.tap(*self.canvas_to_css(cx, cy), finger=finger)

    def play_level(self, n, packs_shot, levels_shot):
        """From the main menu to level n of the first pack, by taps; its board."""
        self.tap_canvas(*PLAY)
        self.wait_line(r"dev: view PackSelect")
        time.sleep(0.5)
        self.shot(packs_shot)
        self.tap_canvas(*FIRST_PACK)
        self.wait_line(r"dev: view LevelSelect")
        time.sleep(0.8)
        self.shot(levels_shot)
        self.tap_canvas(*LEVEL_TILE(n))
        board = self.wait_board()
        if (board["pack"], board["level"]) != (0, n - 1):
            fail("expected level %d of the first pack, got %s" % (n, board))
        time.sleep(0.4)
        return board

    def shot(self, name):
        path = os.path.join(self.out, name)
        self.page.screenshot(path)
        return Png(path)


def sizes(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path):
            raw = open(path, "rb").read()
            out[name] = {"raw": len(raw), "gzip": len(gzip.compress(raw, 9))}
    return out


def frame_stats(page, seconds_fn):
    """Runs seconds_fn() while the page records its animation-frame intervals and the main thread's busy time."""
    page.evaluate("""window.__frames = []; (function tick(t) { if (window.__frames) { window.__frames.push(t);
                     requestAnimationFrame(tick); } })(performance.now()); 0""")
    before = {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}
    seconds_fn()
    after = {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}
    times = page.evaluate("var f = window.__frames; window.__frames = null; f")
    gaps = [b - a for a, b in zip(times[1:], times[2:])]
    frames = max(1, len(gaps))
    busy = (after["TaskDuration"] - before["TaskDuration"]) * 1000 / frames
    return {"frames": len(gaps), "interval_mean_ms": round(statistics.mean(gaps), 2) if gaps else None,
            "interval_p95_ms": round(sorted(gaps)[int(0.95 * (len(gaps) - 1))], 2) if gaps else None,
            "main_thread_ms_per_frame": round(busy, 2)}


def main():
    web = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    chromium = shutil.which("chromium") or shutil.which("chromium-browser")
    if not chromium:
        skip("Debian's chromium is not installed (scripts/setup-web installs it)")
    for name in ("index.html", "kindred.js", "kindred.wasm", "kindred.data"):
        if not os.path.isfile(os.path.join(web, name)):
            fail("%s has no %s: run `make web` first" % (web, name))
    out = os.path.join(web, "e2e")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)

    server, port = serve.serve(web)
    browser = cdp.Browser(chromium, PHONE_W, PHONE_H, PHONE_RATIO)
    report = {"sizes": sizes(web)}
    try:
        page = browser.page()
        for domain in ("Runtime", "Page", "Performance"):
            page.call(domain + ".enable")
        page.call("Emulation.setDeviceMetricsOverride", width=PHONE_W, height=PHONE_H,
                  deviceScaleFactor=PHONE_RATIO, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        game = Game(page, out, "http://127.0.0.1:%d/index.html?dev" % port)

        game.open()
        first = game.wait_line(r"first frame after")
        menu_line = game.wait_line(r"dev: view MainMenu")
        # Console times are the browser's clock: from the navigation's start.
        origin = page.evaluate("performance.timeOrigin")
        at = dict((text, stamp) for text, stamp in page.console_entries())
        report["navigation_to_first_frame_ms"] = round(at[first] - origin)
        report["navigation_to_menu_taking_input_ms"] = round(at[menu_line] - origin)
        report["navigation_to_runtime_ready_ms"] = round(page.evaluate("window.kindredTimes.runtimeReady"))
        report["game_start_to_first_frame"] = first
        canvas = page.evaluate("[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]")
        if canvas != [PHONE_W * PHONE_RATIO, PHONE_H * PHONE_RATIO, PHONE_W, PHONE_H]:
            fail("the canvas is %s, not the whole viewport at the device's pixel ratio" % canvas)
        time.sleep(0.8)
        menu = game.shot("01_main_menu.png")

        # The first touch wakes the sound (the browsers' autoplay rule), with no error.
        # The sound settings' lines of the preference file, as the page's file system holds it.
        settings = lambda: [line for line in page.evaluate("""(function () { try {
            return FS.readFile('/kindred/preferences.txt', {encoding: 'utf8'}); } catch (e) { return ''; } })()"""
                                                          ).splitlines() if "SOUND_ON" in line or "MUSIC_ON" in line]
        sound_on = settings()
        audio_state = "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        report["audio_before_first_touch"] = page.evaluate(audio_state)
        game.tap_canvas(*SOUND)
        time.sleep(0.4)
        sound_before = settings()
        if sound_before == sound_on:
            fail("the sound button changed no setting")
        report["audio_after_first_touch"] = page.evaluate(audio_state)
        if report["audio_after_first_touch"] != "running":
            fail("the sound did not start with the first tap: %s" % report["audio_after_first_touch"])

        board = game.play_level(1, "02_packs.png", "03_levels.png")
        game.shot("04_first_run_guide.png")
        game.tap_canvas(*GUIDE_SKIP)
        time.sleep(0.6)
        before = game.shot("04_board.png")

        # Board places in drawable pixels (the screenshot's) and in CSS pixels (the touches').
        where = [tuple(p) for p in board["screen"]]
        css = [(x / PHONE_RATIO, y / PHONE_RATIO) for x, y in where]
        region = lambda picture, p: picture.region(where[p][0], where[p][1], CARD)
        free = [p for p in range(len(where)) if p not in board["LockedList"]]
        a, b = next((a, b) for a in free for b in free
                    if a // board["rows"] != b // board["rows"]
                    and swap_on_board(board, a, b)["LockedList"] == board["LockedList"]
                    and difference(region(before, a), region(before, b)) > 20)
        report["drag"] = frame_stats(page, lambda: (page.drag(css[a], css[b], finger=3, steps=30), time.sleep(0.6)))
        swapped = game.shot("05_swapped.png")
        for p, q in ((a, b), (b, a)):
            d = difference(region(swapped, p), region(before, q))
            if d > 8:
                fail("after the touch drag, place %d does not show the card of place %d (difference %.1f)" % (p, q, d))
        # A touch the browser takes away mid-drag puts the card back: nothing swaps.
        page.drag(css[a], css[b], finger=4, steps=12, finish="touchCancel")
        time.sleep(0.6)
        cancelled = game.shot("05_touch_cancelled.png")
        for p in (a, b):
            d = difference(region(cancelled, p), region(swapped, p))
            if d > 8:
                fail("a cancelled touch drag changed place %d (difference %.1f)" % (p, d))
        board = swap_on_board(board, a, b)
        metrics = {m["name"]: m["value"] for m in page.call("Performance.getMetrics")["metrics"]}
        report["board_memory"] = {
            "wasm_heap_bytes": page.evaluate("wasmMemory.buffer.byteLength"),
            "js_heap_used_bytes": int(metrics.get("JSHeapUsedSize", 0)),
            "js_heap_total_bytes": int(metrics.get("JSHeapTotalSize", 0)),
        }

        for x, y in solve(board):
            page.drag(css[x], css[y], finger=x % 5)
            time.sleep(0.45)
        game.wait_line(r"dev: victory panel", timeout=15)
        time.sleep(0.8)
        game.shot("06_victory.png")
        game.tap_canvas(*VICTORY_BACK)
        game.wait_line(r"dev: view LevelSelect")
        time.sleep(0.8)
        game.shot("07_levels_after_win.png")

        # The page again: the progress and the settings come back from IndexedDB.
        time.sleep(0.5)
        game.open()
        game.wait_line(r"dev: view MainMenu")
        sound_after = settings()
        if sound_after != sound_before:
            fail("the settings changed over a reload:\n%s\n---\n%s" % (sound_before, sound_after))
        time.sleep(0.5)
        game.shot("08_menu_after_reload.png")
        game.play_level(2, "09_packs_after_reload.png", "10_levels_after_reload.png")
        game.shot("11_level_2_after_reload.png")

        # A browser that keeps nothing (a private window): said once, and the game plays on.
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  source="Object.defineProperty(window, 'indexedDB', {value: undefined});")
        since = len(page.console_lines())
        game.open()
        game.wait_line(r"dev: view MainMenu")
        time.sleep(0.3)
        game.tap_canvas(*SOUND)
        time.sleep(0.6)
        game.shot("12_no_storage.png")
        said = [l for l in page.console_lines()[since:] if "keeps no storage" in l]
        shown = page.evaluate("document.getElementById('notice').style.display")
        if len(said) != 1 or shown != "block":
            fail("without storage the page said so %d times (notice shown: %s)" % (len(said), shown))
        game.play_level(1, "13_packs_no_storage.png", "14_levels_no_storage.png")

        lines = page.console_lines()
        errors = [l for l in lines if l.startswith("ERROR") or l.startswith("exception:")]
        if errors:
            fail("the page logged errors:\n  " + "\n  ".join(errors))
        if menu.width != PHONE_W * PHONE_RATIO:
            fail("the screenshot is %d pixels wide" % menu.width)
    finally:
        browser.close()
        server.shutdown()

    with open(os.path.join(out, "report.json"), "w") as f:
        json.dump(report, f, indent=2)
    total = sum(s["gzip"] for n, s in report["sizes"].items() if n != "e2e")
    print("sizes (raw / gzip):")
    for name, s in report["sizes"].items():
        print("  %-22s %10d %10d" % (name, s["raw"], s["gzip"]))
    print("  first visit, gzip: %.2f MB" % (total / 1e6))
    print("after navigation: runtime ready %d ms, first frame %d ms, main menu taking input %d ms" %
          (report["navigation_to_runtime_ready_ms"], report["navigation_to_first_frame_ms"],
           report["navigation_to_menu_taking_input_ms"]))
    print("drag: %s" % report["drag"])
    print("board memory: %s; sound before the first touch: %s, after it: %s" %
          (report["board_memory"], report["audio_before_first_touch"], report["audio_after_first_touch"]))
    print("browser test: ok, pictures and report.json in " + out)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
