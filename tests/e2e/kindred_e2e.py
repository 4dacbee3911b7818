"""Driving the real game window from outside, for the end-to-end tests.

The game runs under a private X server (tests/e2e/xvfb_run.sh sets DISPLAY).
Pointer input goes through xdotool, as a person's mouse would; pictures of
the window come straight from the X server (Xlib through ctypes), so no
image tool is needed. Canvas points are the game's 1080 x 1920 units with y
up; the window shows the canvas fitted and centred, like the game's camera.
"""

import ctypes
import ctypes.util
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

# A sanitizer build runs the game many times slower: its tests stretch every
# wait by this factor (set by tests/e2e/CMakeLists.txt).
SLOW = float(os.environ.get("KINDRED_E2E_SLOW", "1"))

CANVAS_W, CANVAS_H = 1080, 1920


def pause(seconds):
    """A wait between two inputs, for the game to take the first; stretched by SLOW."""
    time.sleep(seconds * SLOW)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def arguments():
    """The build folder and the folder for pictures from the command line; exits 77 (skipped)
    when the build staged no level packs."""
    build, out = sys.argv[1], sys.argv[2]
    if not os.path.isdir(os.path.join(build, "assets", "Levels")):
        print("skip: the build has no level packs")
        sys.exit(77)
    os.makedirs(out, exist_ok=True)
    return build, out


def data_folder(out, name):
    """A fresh data folder for one game, out/data-NAME: emptied first, and left
    after the run beside its pictures, so that a failure can be looked into
    and nothing piles up in the system's temporary folder."""
    path = os.path.join(out, "data-" + name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], check=True, capture_output=True, text=True).stdout


class Picture:
    """An RGB picture of the window, row after row from the top."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def save_png(self, path):
        rows = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6)) +
                    chunk(b"IEND", b""))

    def region(self, cx, cy, half):
        """The pixels of the square of side 2*half around a window point."""
        out = bytearray()
        for y in range(max(0, cy - half), min(self.height, cy + half)):
            x0, x1 = max(0, cx - half), min(self.width, cx + half)
            out += self.rgb[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
        return bytes(out)


def difference(a, b):
    """Mean absolute difference of two equally sized regions, 0 (same) to 255."""
    if len(a) != len(b) or not a:
        return 255.0
    return sum(abs(p - q) for p, q in zip(a, b)) / len(a)


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


class Screen:
    """The X server's screen: grabs a rectangle as a Picture; asks a window to close."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.POINTER(_XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.POINTER(_XEvent)]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11 = x11
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            fail("cannot open the X display " + os.environ.get("DISPLAY", "(unset)"))
        self.root = x11.XDefaultRootWindow(self.display)

    def close(self, window):
        """What a window manager's close button sends: WM_DELETE_WINDOW."""
        event = _XEvent()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = self.x11.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.l[0] = self.x11.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.x11.XSendEvent(self.display, window, 0, 0, ctypes.byref(event))
        self.x11.XFlush(self.display)

    def grab(self, x, y, width, height):
        image = self.x11.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            fail("the X server gave no picture")
        im = image.contents
        if im.bits_per_pixel != 32:
            fail("unexpected X pixel format: %d bits" % im.bits_per_pixel)
        data = ctypes.string_at(im.data, im.bytes_per_line * im.height)
        self.x11.XFree(im.data)
        self.x11.XFree(image)
        rgb = bytearray(width * height * 3)
        for row in range(height):
            line = data[row * im.bytes_per_line:row * im.bytes_per_line + width * 4]
            # Little-endian 24-bit depth: blue, green, red, padding.
            rgb[row * width * 3 + 0:(row + 1) * width * 3:3] = line[2::4]
            rgb[row * width * 3 + 1:(row + 1) * width * 3:3] = line[1::4]
            rgb[row * width * 3 + 2:(row + 1) * width * 3:3] = line[0::4]
        return Picture(width, height, bytes(rgb))


class Game:
    """One run of the game in a window: its log, its window, its input."""

    def __init__(self, build, data_dir, *args, log_name="kindred.err"):
        self.build = build
        self.err_path = os.path.join(data_dir, log_name)
        os.makedirs(data_dir, exist_ok=True)
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([os.path.join(build, "kindred"), "--data-dir", data_dir, *map(str, args)],
                                     stdout=subprocess.DEVNULL, stderr=self.err)
        self.read = 0
        self.screen = Screen()
        self.window = None

    def lines(self):
        with open(self.err_path, errors="replace") as f:
            return f.read().splitlines()

    def wait_line(self, pattern, timeout=30):
        """The first log line after the last one matched that matches `pattern`."""
        timeout *= SLOW
        deadline = time.time() + timeout
        regex = re.compile(pattern)
        while time.time() < deadline:
            lines = self.lines()
            for i in range(self.read, len(lines)):
                if regex.search(lines[i]):
                    self.read = i + 1
                    return lines[i]
            if self.proc.poll() is not None:
                fail("the game ended (exit %s) before a line matching %r" % (self.proc.returncode, pattern))
            time.sleep(0.05)
        fail("no line matching %r within %d s" % (pattern, timeout))

    def wait_board(self, timeout=30):
        line = self.wait_line(r"dev: board \{", timeout)
        return json.loads(line[line.index("{"):])

    def find_window(self, timeout=20):
        timeout *= SLOW
        deadline = time.time() + timeout
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid)],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                geometry = dict(line.split("=") for line in xdotool("getwindowgeometry", "--shell",
                                                                     self.window).split())
                self.x, self.y = int(geometry["X"]), int(geometry["Y"])
                self.width, self.height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
                return
            if self.proc.poll() is not None:
                fail("the game ended (exit %s) before its window showed" % self.proc.returncode)
            time.sleep(0.1)
        fail("no window of the game within %d s" % timeout)

    def canvas_to_window(self, cx, cy):
        """A canvas point as window pixels from the top-left corner."""
        scale = min(self.width / CANVAS_W, self.height / CANVAS_H)
        left = (self.width - CANVAS_W * scale) / 2
        top = (self.height - CANVAS_H * scale) / 2
        return round(left + cx * scale), round(top + (CANVAS_H - cy) * scale)

    def click_canvas(self, cx, cy):
        self.click(*self.canvas_to_window(cx, cy))

    def click(self, wx, wy):
        xdotool("mousemove", self.x + wx, self.y + wy, "sleep", 0.05, "click", 1)

    def hold(self, a, b, steps=8):
        """A press at window point a and moves in steps to b, the button still down."""
        (ax, ay), (bx, by) = a, b
        args = ["mousemove", self.x + ax, self.y + ay, "sleep", 0.05, "mousedown", 1]
        for i in range(1, steps + 1):
            t = i / steps
            args += ["sleep", 0.03, "mousemove", self.x + round(ax + (bx - ax) * t), self.y + round(ay + (by - ay) * t)]
        xdotool(*args)

    def drag(self, a, b, steps=8):
        """A press at window point a, moves in steps, a release at b."""
        self.hold(a, b, steps)
        xdotool("sleep", 0.1, "mouseup", 1)

    def key(self, name):
        """A key pressed over the window. With no window manager the keyboard follows the pointer until some
        window takes the focus for itself (a second game's window did): so the focus is given back first."""
        xdotool("windowfocus", self.window)
        xdotool("mousemove", self.x + self.width // 2, self.y + 10, "sleep", 0.05, "key", name)

    def close(self):
        """The window's close button."""
        self.screen.close(int(self.window))

    def picture(self):
        return self.screen.grab(self.x, self.y, self.width, self.height)

    def shoot(self, path):
        picture = self.picture()
        picture.save_png(path)
        return picture

    def wait_picture(self, holds, timeout=10):
        """The first picture of the window for which `holds(picture)` is true, or None after `timeout`
        seconds (stretched by SLOW): what the game draws after an input comes when its frames come."""
        deadline = time.time() + timeout * SLOW
        while True:
            picture = self.picture()
            if holds(picture):
                return picture
            if time.time() > deadline:
                return None
            time.sleep(0.1)

    def still(self, settle=0.3, timeout=20):
        """The picture of the window once it has stopped changing: two grabs `settle` seconds apart
        that are the same, so that no animation or late picture is caught half way."""
        deadline = time.time() + timeout * SLOW
        last = self.picture()
        while True:
            time.sleep(settle)
            picture = self.picture()
            if picture.rgb == last.rgb:
                return picture
            if time.time() > deadline:
                fail("the window was still changing after %d s" % (timeout * SLOW))
            last = picture

    def wait_exit(self, timeout=30):
        timeout *= SLOW
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            fail("the game did not end within %d s" % timeout)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()


def solve(board):
    """Swaps (from, to) that solve an easy or medium board, one card into its column at a time.

    A column holding its group locks; a swap never takes a locked place.
    """
    rows, columns = board["rows"], board["columns"]
    state = list(board["CurrentState"])
    locked = set(board["LockedList"])
    groups = board["groups"]
    moves = []

    def lock_solved():
        for c in range(columns):
            if sorted(state[c * rows:(c + 1) * rows]) == sorted(groups[c]):
                locked.update(range(c * rows, (c + 1) * rows))

    lock_solved()
    while len(locked) < rows * columns:
        for c in range(columns):
            column = range(c * rows, (c + 1) * rows)
            wrong = [p for p in column if p not in locked and state[p] not in groups[c]]
            sources = [p for p in range(rows * columns) if p not in locked and p not in column and state[p] in groups[c]]
            if wrong and sources:
                a, b = sources[0], wrong[0]
                state[a], state[b] = state[b], state[a]
                moves.append((a, b))
                lock_solved()
                break
        else:
            fail("no move solves the board %s" % board)
    return moves


def swap_on_board(board, a, b):
    """The board after a player's swap of places a and b (locks follow solved columns)."""
    state = list(board["CurrentState"])
    state[a], state[b] = state[b], state[a]
    out = dict(board, CurrentState=state)
    rows = board["rows"]
    locked = set(board["LockedList"])
    for c in range(board["columns"]):
        if sorted(state[c * rows:(c + 1) * rows]) == sorted(board["groups"][c]):
            locked.update(range(c * rows, (c + 1) * rows))
    out["LockedList"] = sorted(locked)
    return out


def progress(build, data_dir):
    """The progress file as `kindred-tool progress dump` reads it."""
    out = subprocess.run([os.path.join(build, "kindred-tool"), "progress", "dump", os.path.join(data_dir, "player.dat")],
                         capture_output=True, text=True)
    if out.returncode != 0:
        fail("progress dump failed: " + out.stderr.strip())
    return json.loads(out.stdout)


def unlocked(build, data_dir, pack_position=0):
    packs = progress(build, data_dir)["playerdata"]["levelpacks"]
    packs = sorted(packs, key=lambda p: int(p["id"]))
    return int(packs[pack_position]["no_levelsUnlocked"])
