"""Damaged and hostile files: for each case the game starts headless with one
bad file, writes an error line naming that file, stays playable (the bot
wins a level, the victory panel opens and the game exits 0) and leaves a
damaged "player.dat" as it found it, saying once that progress is not saved.
Further cases start from good progress in unusual surroundings (a pack file
missing, the developer folder, hand-written counts) and check the progress
the run leaves behind. A case may also make something other than a file (a
FIFO, a link, a folder that may not be searched), expect a warning instead
of an error, and check what the player keeps afterwards; cases that need an
unprivileged user run as "nobody" through setpriv or runuser when the test
runs as root.

    python3 damaged_files.py BUILD_DIR
"""

import bz2
import concurrent.futures
import json
import os
import pwd
import random
import shutil
import struct
import subprocess
import sys
import tempfile


def tree(payload):
    """A progress file: one bzip2 stream of `payload`, as the game writes it."""
    return bz2.compress(payload, 9)


def key(text):
    data = text.encode()
    return bytes([len(data)]) + data


def valid_progress():
    """A good progress file of one pack (id 0, 2 levels unlocked)."""
    entry = b"\x02\x03\x00\x00\x00" + key("no_levelsUnlocked") + b"\x04\x02\x00\x00\x00" + key("name") + \
        b"\x03" + key("EASY") + key("id") + b"\x04\x00\x00\x00\x00"
    player = b"\x02\x02\x00\x00\x00" + key("reviewGiven") + b"\x06\x00" + key("levelpacks") + \
        b"\x01\x01\x00\x00\x00" + entry
    return b"\x02\x01\x00\x00\x00" + key("playerdata") + player


def text_progress(entries):
    """A progress file whose pack entries (id, count) are written as texts, as
    a hand-edited file may hold them."""
    def text(t):
        return b"\x03" + key(t)
    body = b"".join(b"\x02\x03\x00\x00\x00" + key("no_levelsUnlocked") + text(count) + key("name") + text("P") +
                    key("id") + text(i) for i, count in entries)
    player = b"\x02\x01\x00\x00\x00" + key("levelpacks") + b"\x01" + len(entries).to_bytes(4, "little") + body
    return tree(b"\x02\x01\x00\x00\x00" + key("playerdata") + player)


rng = random.Random(5)
GOOD = tree(valid_progress())
ALL_AT_10 = text_progress([(str(i), "10") for i in range(1, 6)])

ENGLISH = "assets:Languages/values.txt"  # the English table, in a copy of the packaged resources


def english():
    with open(os.path.join(sys.argv[1], "assets", "Languages", "values.txt"), "rb") as f:
        return f.read()


def developer_pack(pack_id, name):
    """The easy pack under another id and name, as a developer pack file."""
    with open(os.path.join(sys.argv[1], "assets", "Levels", "easy.json")) as f:
        pack = json.load(f)
    pack["id"], pack["name"] = pack_id, name
    return json.dumps(pack).encode()


def misfit_pack():
    """A developer pack whose first two levels do not fit the board (a group
    of three cards; five groups), then a good level."""
    with open(os.path.join(sys.argv[1], "assets", "Levels", "easy.json")) as f:
        pack = json.load(f)
    good = pack["levels"][0]
    three = dict(good, id=7, row2=good["row2"][:3] + good["row2"][-1:])
    five = dict(good, id=8, rows=5, row5=good["row1"])
    pack["levels"] = [three, five, dict(good, id=1)]
    return json.dumps(pack).encode()


def unlocked(path):
    """The unlocked count of the first pack in a progress file."""
    with open(path, "rb") as f:
        payload = bz2.decompress(f.read())
    at = payload.index(key("no_levelsUnlocked")) + len(key("no_levelsUnlocked")) + 1
    return struct.unpack("<i", payload[at:at + 4])[0]


class Make:
    """Something other than plain bytes where the file should be: `make(target,
    root)` puts it there; `check(target, root, stderr)` answers what went wrong
    afterwards; `level` is the line that must name the file (None: no line
    needed); `user` runs the game as an unprivileged user."""

    def __init__(self, make, check=None, level="ERROR", user=False):
        self.make, self.check, self.level, self.user = make, check, level, user


def fifo(target, root):
    os.mkfifo(target)


def link_to(where):
    return lambda target, root: os.symlink(where(root) if callable(where) else where, target)


def still(kind):
    """A check that the thing is left as it was."""
    tests = {"fifo": lambda p: os.path.exists(p) and not os.path.isfile(p) and not os.path.islink(p),
             "link": os.path.islink}
    return lambda target, root, err: [] if tests[kind](target) else ["the %s was replaced" % kind]


def linked_progress(target, root):
    """A good progress file elsewhere, of the shipped easy pack (id 1) with one
    level unlocked, and player.dat a link to it."""
    easy = valid_progress().replace(key("no_levelsUnlocked") + b"\x04\x02", key("no_levelsUnlocked") + b"\x04\x01")
    easy = easy.replace(key("id") + b"\x04\x00", key("id") + b"\x04\x01")
    os.makedirs(os.path.join(root, "real"))
    with open(os.path.join(root, "real", "player.dat"), "wb") as f:
        f.write(tree(easy))
    os.symlink("../real/player.dat", target)


def progress_through_link(target, root, err):
    problems = [] if os.path.islink(target) else ["the link was replaced by a file"]
    if unlocked(os.path.join(root, "real", "player.dat")) < 2:
        problems.append("the win did not reach the link's target")
    return problems


def unreadable(content):
    def make(target, root):
        with open(target, "wb") as f:
            f.write(content)
        os.chmod(target, 0)
    return make


def kept(content):
    def check(target, root, err):
        os.chmod(target, 0o600)
        with open(target, "rb") as f:
            return [] if f.read() == content else ["the file was changed"]
    return check


def locked_folder(target, root):
    os.makedirs(target, exist_ok=True)
    os.chmod(target, 0o700)  # owned by root: the player may not search it


def one_bad_line(target, root, err):
    with open(target, "rb") as f:
        text = f.read()
    problems = [] if b'int "EasyPack" 1' in text and b'string "Language" "German"' in text else \
        ["the good lines were lost"]
    if any(n.startswith("preferences.txt.") for n in os.listdir(os.path.dirname(target))):
        problems.append("the file was set aside")
    if 'line 2 (int "hintsNo" 2147483648) is skipped: 2147483648 is out of range for an int' not in err:
        problems.append("no warning names the line and the reason")
    return problems


def written(content, mode=None):
    def make(target, root):
        with open(target, "wb") as f:
            f.write(content)
        if mode is not None:
            os.chmod(os.path.dirname(target), mode)
    return make


def rejected(target, root, err):
    inbox = os.path.dirname(target)
    aside = os.path.join(os.path.dirname(inbox), "rejected", os.path.basename(target))
    return [] if os.path.exists(aside) else ["the message was not set aside"]


def escaped_message(target, root, err):
    problems = []
    if "\x1b" in err:
        problems.append("a raw escape reached the log")
    if any(l.startswith("ERROR forged") for l in err.splitlines()):
        problems.append("the message forged a log line")
    if r"title: Hi\nERROR forged\x1b[31m" not in err and not os.path.exists(target):
        problems.append("the message was neither delivered escaped nor left in the inbox")
    return problems


def delivered_once(target, root, err):
    return [] if err.count("INFO  title: Once") <= 1 else ["the message was delivered more than once"]


def previous_log(target, root, err):
    with open(os.path.join(os.path.dirname(target), "kindred.log"), "rb") as f:
        return [] if f.read().startswith(b"INFO  the previous run") else ["the previous log was lost"]


def log_folder(target, root):
    os.makedirs(target)
    with open(os.path.join(os.path.dirname(target), "kindred.log"), "w") as f:
        f.write("INFO  the previous run\n")


# Each case: its name, the file (below the data folder, or "assets:" and a
# path in a copy of the packaged resources), the file's bytes (or a function
# that makes them; None removes the file), what the error line must name,
# further arguments, and for a fault of the game not mended yet, what goes
# wrong: such a case is run and reported, and does not fail the test.
CASES = [
    ("truncated progress", "player.dat", GOOD[:len(GOOD) // 2], "player.dat", [], None),
    ("random progress", "player.dat", bytes(rng.randrange(256) for _ in range(300)), "player.dat", [], None),
    ("empty progress", "player.dat", b"", "player.dat", [], None),
    ("progress claiming 2^31-1 children", "player.dat", tree(b"\x01\xff\xff\xff\x7f\x03\x00"), "player.dat", [],
     None),
    ("progress with a 4 GB string", "player.dat", tree(b"\x03\xff\xff\xff\xff\x0f" + b"x" * 64), "player.dat", [],
     None),
    ("progress tagged 8", "player.dat", tree(b"\x08" + valid_progress()[1:]), "player.dat", [], None),
    ("progress tagged 0 deep inside", "player.dat", tree(valid_progress().replace(b"\x06\x00", b"\x00\x00")),
     "player.dat", [], None),
    ("progress nesting 200000 arrays", "player.dat", tree(b"\x01\x01\x00\x00\x00" * 200000), "player.dat", [],
     None),
    ("progress of the wrong shape", "player.dat", tree(b"\x02\x01\x00\x00\x00" + key("playerdata") + b"\x03\x01x"),
     "player.dat", [], None),
    ("damaged preferences", "preferences.txt", b'int "EasyPack" \xff\xfe\x00 garbage\nfloat', "preferences.txt", [],
     None),
    ("binary preferences", "preferences.txt", bytes(rng.randrange(256) for _ in range(500)), "preferences.txt", [],
     None),
    ("broken developer pack", "Levels/broken.json", b'{"name": "BROKEN", "id": 0, "levels": [{"id": 1,',
     "broken.json", ["--dev-levels"], None),
    ("developer pack that is no pack", "Levels/list.json", b"[1, 2, 3]", "list.json", ["--dev-levels"], None),
    ("developer pack with levels that do not fit the board", "Levels/misfit.json", misfit_pack,
     "misfit.json: level 7", ["--dev-levels"], None),
    ("translation with a repeated key", ENGLISH, lambda: english() + b"\nvarnox=again\n", '"Languages/values"',
     ["--lang", "English"], None),
    ("translation cut in half", ENGLISH, lambda: english()[:len(english()) // 2], '"Languages/values"',
     ["--lang", "English"], None),
    ("binary translation", ENGLISH, bytes(rng.randrange(256) for _ in range(800)), '"Languages/values"',
     ["--lang", "English"], None),
    ("preferences that are a FIFO", "preferences.txt", Make(fifo, still("fifo")), "preferences.txt", [], None),
    ("preferences linked to /dev/zero", "preferences.txt", Make(link_to("/dev/zero"), still("link")),
     "preferences.txt", [], None),
    ("preferences with one bad line", "preferences.txt",
     Make(written(b'int "EasyPack" 1\nint "hintsNo" 2147483648\nstring "Language" "German"\n'), one_bad_line,
          level="WARN"), "preferences.txt", [], None),
    ("preferences the player may not read", "preferences.txt",
     Make(unreadable(b'int "hintsNo" 4\n'), kept(b'int "hintsNo" 4\n'), user=True), "Permission denied", [], None),
    ("progress through a link", "player.dat", Make(linked_progress, progress_through_link, level=None), "", [],
     None),
    ("progress that is a FIFO", "player.dat", Make(fifo, still("fifo")), "player.dat", [], None),
    ("progress linked to nowhere", "player.dat", Make(link_to(lambda root: os.path.join(root, "gone", "player.dat")),
                                                      still("link")), "player.dat", [], None),
    ("a data folder the player may not search", "locked", Make(locked_folder, user=True), "Permission denied",
     ["--data-dir", "DATA/locked"], None),
    ("push message over 64 KB", "push/inbox/big.json",
     Make(written(b'{"notification": {"title": "big", "body": "' + b"x" * 100000 + b'"}}'), rejected),
     "big.json", [], None),
    ("push message with control characters", "push/inbox/ctrl.json",
     Make(written(b'{"notification": {"title": "Hi\\nERROR forged\\u001b[31m", "body": "b"}}'),
          escaped_message, level=None), "", [], None),
    ("push inbox the game may not write to", "push/inbox/once.json",
     Make(written(b'{"notification": {"title": "Once", "body": "b"}}', 0o555), delivered_once, user=True),
     "once.json", [], None),
    ("a folder named kindred.log.1", "kindred.log.1", Make(log_folder, previous_log, level="WARN"), "kindred.log.1",
     [], None),
]

# Good progress in unusual surroundings: its name, the files to place (as
# above), the line the log must hold (or None), further arguments, and the
# saved pack list after the run, as (id, count) texts in the file's order.
# The bot wins the last unlocked level of the first pack not yet open.
PROGRESS_CASES = [
    ("counts written with a sign and spaces", {"player.dat": text_progress([(" 1", " 5"), ("+2", "+4")])}, None, [],
     [(" 1", "6"), ("+2", "4"), ("3", "1"), ("4", "1"), ("5", "1")]),
    ("a count that is no number", {"player.dat": text_progress([("1", "lots"), ("2", "7")])}, None, [],
     [("1", "2"), ("2", "7"), ("3", "1"), ("4", "1"), ("5", "1")]),
    ("a pack file missing", {"player.dat": ALL_AT_10, "assets:Levels/winter.json": None}, None, [],
     [("1", "11"), ("2", "10"), ("3", "10"), ("4", "10"), ("5", "10")]),
    ("a developer-folder run", {"player.dat": ALL_AT_10, "Levels/mine.json": lambda: developer_pack(7, "EASY")},
     None, ["--dev-levels"],
     [("1", "10"), ("2", "10"), ("3", "10"), ("4", "10"), ("5", "10"), ("7", "2")]),
    ("two developer packs of one id",
     {"player.dat": text_progress([("7", "5"), ("7", "3")]), "Levels/a.json": lambda: developer_pack(7, "EASY"),
      "Levels/b.json": lambda: developer_pack(7, "MEDIUM")},
     ("WARN", "a.json", "b.json"), ["--dev-levels"], [("7", "6"), ("7", "3")]),
]


def dump_progress(build, path):
    """The saved pack list as (id, count) texts."""
    run = subprocess.run([os.path.join(build, "kindred-tool"), "progress", "dump", path], capture_output=True,
                         text=True)
    if run.returncode != 0:
        return "unreadable: " + run.stderr.strip()
    packs = json.loads(run.stdout)["playerdata"].get("levelpacks", [])
    return [(e.get("id"), e.get("no_levelsUnlocked")) for e in packs]


def assets_copy(build, root):
    """A copy of the packaged resources whose Languages and Levels folders may be changed."""
    copy = os.path.join(root, "assets")
    os.makedirs(copy)
    source = os.path.abspath(os.path.join(build, "assets"))
    for name in os.listdir(source):
        if name in ("Languages", "Levels"):
            shutil.copytree(os.path.join(source, name), os.path.join(copy, name))
        else:
            os.symlink(os.path.join(source, name), os.path.join(copy, name))
    return copy


def unprivileged():
    """The command prefix that runs the game as "nobody", [] when the test is
    not root, or None when no tool for it exists."""
    if os.geteuid() != 0:
        return []
    nobody = pwd.getpwnam("nobody")
    if shutil.which("setpriv"):
        return ["setpriv", "--reuid=%d" % nobody.pw_uid, "--regid=%d" % nobody.pw_gid, "--clear-groups"]
    if shutil.which("runuser"):
        return ["runuser", "-u", "nobody", "--"]
    return None


def hand_over(root, uid):
    for folder, dirs, names in os.walk(root):
        for name in [folder] + [os.path.join(folder, n) for n in dirs + names]:
            if not os.path.islink(name) and not name.endswith("/locked"):
                os.chown(name, uid, -1)


def play(build, root, files, args, prefix=()):
    """Places `files` (bytes, or a Make) and lets the bot win one level, as the
    user `prefix` runs it as; the data folder and the run."""
    os.chmod(root, 0o755)
    data = os.path.join(root, "data")
    os.makedirs(data)
    args = [a.replace("DATA", data) for a in args]
    for path, content in files.items():
        if callable(content):
            content = content()
        if path.startswith("assets:"):
            if "--assets" not in args:
                args = args + ["--assets", assets_copy(build, root)]
            target = os.path.join(root, "assets", path[len("assets:"):])
        else:
            target = os.path.join(data, path)
        if content is None:
            os.remove(target)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if isinstance(content, Make):
            content.make(target, root)
            continue
        with open(target, "wb") as f:
            f.write(content)
    if prefix:
        hand_over(root, pwd.getpwnam("nobody").pw_uid)
    if "--data-dir" not in args:
        args = ["--data-dir", data] + args
    # A win takes some hundred frames; a game that cannot win ends after 6000.
    run = subprocess.run(list(prefix) + [os.path.abspath(os.path.join(build, "kindred")), "--headless", "--autoplay",
                                         "1", "--seed", "4", "--frames", "6000", *args],
                         capture_output=True, text=True, errors="replace", timeout=60)
    return data, run


def common_problems(run):
    problems = []
    if run.returncode != 0:
        problems.append("exit code %d" % run.returncode)
    if "INFO  autoplay: won 1 of 1" not in run.stderr.splitlines():
        problems.append("the bot saw no victory panel")
    return problems


def run_case(build, case):
    name, path, content, named, args, _ = case
    make = content if isinstance(content, Make) else None
    prefix = []
    if make and make.user:
        prefix = unprivileged()
        if prefix is None:
            return None
    if callable(content):
        content = content()
    root = tempfile.mkdtemp(prefix="kindred-damaged-")
    try:
        try:
            data, run = play(build, root, {path: content}, args, prefix)
        except subprocess.TimeoutExpired:
            return ["the game did not win a level within 60 s"]
        problems = common_problems(run)
        level = make.level if make else "ERROR"
        lines = [l for l in run.stderr.splitlines() if level and l.startswith(level)]
        if level and not any(named in l for l in lines):
            problems.append("no %s line names %s (%s lines: %s)" % (level, named, level, lines[:3]))
        target = os.path.join(data, path)
        if make:
            if make.check:
                problems += make.check(target, root, run.stderr)
        elif path == "player.dat":
            with open(target, "rb") as f:
                if f.read() != content:
                    problems.append("the damaged player.dat was overwritten")
            unsaved = [l for l in run.stderr.splitlines() if "repair or remove" in l and "player.dat" in l]
            if len(unsaved) != 1:
                problems.append("%d lines say that progress is not saved, not 1" % len(unsaved))
        elif path == "preferences.txt":
            kept = [n for n in os.listdir(data) if n.startswith("preferences.txt.")]
            if not any(open(os.path.join(data, n), "rb").read() == content for n in kept):
                problems.append("the damaged preferences were not kept aside")
        if problems:
            problems.append("last lines: " + " | ".join(run.stderr.splitlines()[-4:]))
        return problems
    finally:
        for folder, dirs, _ in os.walk(root):
            for d in dirs:
                if not os.path.islink(os.path.join(folder, d)):
                    os.chmod(os.path.join(folder, d), 0o755)
        shutil.rmtree(root, ignore_errors=True)


def run_progress_case(build, case):
    name, files, line, args, expected = case
    root = tempfile.mkdtemp(prefix="kindred-progress-")
    try:
        try:
            data, run = play(build, root, files, args)
        except subprocess.TimeoutExpired:
            return ["the game did not win a level within 60 s"]
        problems = common_problems(run)
        lines = run.stderr.splitlines()
        errors = [l for l in lines if l.startswith("ERROR")]
        if errors:
            problems.append("error lines: %s" % errors[:3])
        if line and len([l for l in lines if l.startswith(line[0]) and all(t in l for t in line[1:])]) != 1:
            problems.append("not one %s line naming %s" % (line[0], " and ".join(line[1:])))
        after = dump_progress(build, os.path.join(data, "player.dat"))
        if after != expected:
            problems.append("progress after the run %s, not %s" % (after, expected))
        if problems:
            problems.append("last lines: " + " | ".join(lines[-4:]))
        return problems
    finally:
        shutil.rmtree(root, ignore_errors=True)


# Runs that cannot do what they were asked: their arguments, and a fragment of
# the line that must say so; each must exit 1.
FAILED_RUNS = [
    ("a screenshot to a full disk", ["--frames", "20", "--screenshot", "/dev/full"], "cannot write /dev/full"),
    ("a bot run that wins nothing", ["--autoplay", "2", "--frames", "20"], "the bot won 0 of the 2 levels"),
]


def failed_run(build, case):
    name, args, saying = case
    root = tempfile.mkdtemp(prefix="kindred-failed-")
    try:
        run = subprocess.run([os.path.join(build, "kindred"), "--headless", "--data-dir", root, *args],
                             capture_output=True, text=True, errors="replace", timeout=60)
        problems = []
        if run.returncode != 1:
            problems.append("exit %d, not 1" % run.returncode)
        if not any(saying in l for l in run.stderr.splitlines()):
            problems.append("no line says %r: %s" % (saying, run.stderr.splitlines()[-2:]))
        return problems
    finally:
        shutil.rmtree(root, ignore_errors=True)


def second_copy(build, _case):
    """Two copies on one data folder: the second is refused with a line naming
    the folder and leaves the progress alone; a copy killed outright leaves no
    lock behind."""
    root = tempfile.mkdtemp(prefix="kindred-two-")
    try:
        data = os.path.join(root, "data")
        os.makedirs(data)
        with open(os.path.join(data, "player.dat"), "wb") as f:
            f.write(ALL_AT_10)
        kindred = [os.path.join(build, "kindred"), "--headless", "--data-dir", data]
        first = subprocess.Popen(kindred, stderr=subprocess.PIPE, text=True)
        problems = []
        try:
            first.stderr.readline()  # its first line: the folder is taken by then
            second = subprocess.run(kindred + ["--autoplay", "1", "--frames", "6000"], capture_output=True,
                                    text=True, timeout=60)
            if second.returncode != 1:
                problems.append("the second copy exited %d, not 1" % second.returncode)
            if not any("another copy" in l and data in l for l in second.stderr.splitlines()):
                problems.append("no line names the data folder: %s" % second.stderr.splitlines()[-2:])
            first.kill()
            first.wait()
            third = subprocess.run(kindred + ["--frames", "10"], capture_output=True, text=True, timeout=60)
            if third.returncode != 0:
                problems.append("after a copy was killed the next exited %d" % third.returncode)
        finally:
            if first.poll() is None:
                first.kill()
                first.wait()
        after = dump_progress(build, os.path.join(data, "player.dat"))
        if after != [(str(i), "10") for i in range(1, 6)]:
            problems.append("progress after the runs %s" % after)
        return problems
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    build = sys.argv[1]
    if not os.path.isdir(os.path.join(build, "assets", "Levels")):
        print("skip: the build has no level packs")
        sys.exit(77)
    jobs = [(case, run_case, case[5]) for case in CASES] + [(case, run_progress_case, None) for case in PROGRESS_CASES]
    jobs.append((("two copies on one data folder",), second_copy, None))
    jobs += [(case, failed_run, None) for case in FAILED_RUNS]
    # Each run is one process on its own; a few at a time keep the table quick.
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda job: job[1](build, job[0]), jobs))
    failed = 0
    for (case, _, known), problems in zip(jobs, results):
        if problems is None:
            print("%-40s skip: it needs an unprivileged user, and neither setpriv nor runuser is here" % case[0])
            continue
        if known:
            verdict = "known fault: " + known if problems else "ok, though marked as a known fault: unmark it"
        else:
            verdict = "FAIL" if problems else "ok"
        print("%-40s %s" % (case[0], verdict))
        for p in problems:
            print("    " + p)
        failed += bool(problems) and not known
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
