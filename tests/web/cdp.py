"""A small client of the browser's DevTools protocol over a WebSocket, from
Python's standard library alone: enough to start headless Chromium, load a
page, send it touches and read its console, screenshots and metrics."""

import base64
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request


class WebSocket:
    """Client side of RFC 6455: text frames, masked, no extensions."""

    def __init__(self, url):
        m = re.match(r"ws://([^:/]+):(\d+)(/.*)", url)
        host, port, path = m.group(1), int(m.group(2)), m.group(3)
        self.sock = socket.create_connection((host, port), timeout=60)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall(
            (f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
             f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError("no WebSocket upgrade: " + head.decode(errors="replace"))

    def send(self, text):
        data = text.encode()
        header = bytearray([0x81])
        n = len(data)
        if n < 126:
            header.append(0x80 | n)
        elif n < 65536:
            header += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            header += bytes([0x80 | 127]) + struct.pack(">Q", n)
        mask = os.urandom(4)
        header += mask
        self.sock.sendall(bytes(header) + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def _exact(self, n):
        out = bytearray()
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise ConnectionError("the browser closed the DevTools connection")
            out += chunk
        return bytes(out)

    def receive(self):
        message = bytearray()
        while True:
            b0, b1 = self._exact(2)
            n = b1 & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._exact(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._exact(8))[0]
            payload = self._exact(n)
            opcode = b0 & 0x0F
            if opcode == 0x8:
                raise ConnectionError("the browser closed the DevTools connection")
            if opcode == 0x9:  # ping
                continue
            message += payload
            if b0 & 0x80:
                return message.decode()


class Page:
    """One page target: commands answer in order, events are kept."""

    def __init__(self, ws_url):
        self.ws = WebSocket(ws_url)
        self.next_id = 0
        self.events = []
        self.replies = {}
        self.lock = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        try:
            while True:
                msg = json.loads(self.ws.receive())
                with self.lock:
                    if "id" in msg:
                        self.replies[msg["id"]] = msg
                    else:
                        self.events.append(msg)
                    self.lock.notify_all()
        except (ConnectionError, OSError):
            with self.lock:
                self.replies[-1] = {"error": {"message": "connection closed"}}
                self.lock.notify_all()

    def call(self, method, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        deadline = time.time() + timeout
        with self.lock:
            while mid not in self.replies:
                if -1 in self.replies or time.time() > deadline:
                    raise RuntimeError(f"{method}: no answer from the browser")
                self.lock.wait(0.5)
            reply = self.replies.pop(mid)
        if "error" in reply:
            raise RuntimeError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails'].get('text')}")
        return result.get("result", {}).get("value")

    def console_lines(self):
        """Every console line so far, as text."""
        return [text for text, _ in self.console_entries()]

    def console_entries(self):
        """Every console line so far with its time (milliseconds since the epoch)."""
        lines = []
        with self.lock:
            events = list(self.events)
        for e in events:
            if e.get("method") == "Runtime.consoleAPICalled":
                args = e["params"].get("args", [])
                lines.append((" ".join(str(a.get("value", a.get("description", ""))) for a in args),
                              e["params"].get("timestamp", 0)))
            elif e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                lines.append(("exception: " + str(d.get("exception", {}).get("description", d.get("text"))),
                              e["params"].get("timestamp", 0)))
        return lines

    def wait_for_line(self, pattern, timeout, start=0):
        """The first console line from index `start` on that matches; None after timeout."""
        deadline = time.time() + timeout
        rx = re.compile(pattern)
        while time.time() < deadline:
            for line in self.console_lines()[start:]:
                if rx.search(line):
                    return line
            time.sleep(0.05)
        return None

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def touch(self, kind, points):
        """kind: touchStart, touchMove, touchEnd, touchCancel; points: [(x, y, id)] in CSS pixels."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1} for x, y, i in points])

    def tap(self, x, y, finger=0):
        self.touch("touchStart", [(x, y, finger)])
        time.sleep(0.06)
        self.touch("touchEnd", [])

    def drag(self, start, end, finger=0, steps=12, step_pause=0.016, finish="touchEnd"):
        """finish: touchEnd lifts the finger, touchCancel has the browser take the touch away."""
        (x0, y0), (x1, y1) = start, end
        self.touch("touchStart", [(x0, y0, finger)])
        time.sleep(0.05)
        for k in range(1, steps + 1):
            t = k / steps
            self.touch("touchMove", [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, finger)])
            time.sleep(step_pause)
        time.sleep(0.05)
        self.touch(finish, [])


class Browser:
    """Headless Chromium with a fresh profile, its DevTools on a port of its own."""

    def __init__(self, binary, width, height, scale):
        self.profile = tempfile.mkdtemp(prefix="kindred-web-profile-")
        args = [binary, "--headless=new", "--remote-debugging-port=0", f"--user-data-dir={self.profile}",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-extensions", "--disable-gpu",
                "--enable-unsafe-swiftshader",
                "--disable-dev-shm-usage", f"--window-size={width},{height}",
                f"--force-device-scale-factor={scale}", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.port = None
        deadline = time.time() + 60
        while time.time() < deadline:
            line = self.proc.stderr.readline()
            if not line:
                if self.proc.poll() is not None:
                    break
                continue
            m = re.search(r"DevTools listening on ws://[^:]+:(\d+)/", line)
            if m:
                self.port = int(m.group(1))
                break
        if not self.port:
            self.close()
            raise RuntimeError("chromium did not start its DevTools")
        threading.Thread(target=lambda: [None for _ in self.proc.stderr], daemon=True).start()

    def page(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list", timeout=30) as r:
            targets = json.load(r)
        url = next(t["webSocketDebuggerUrl"] for t in targets if t.get("type") == "page")
        return Page(url)

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
