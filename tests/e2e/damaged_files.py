"""Damaged and hostile files: for each case the game starts headless with one
bad file, writes an error line naming that file, stays playable (the bot
wins a level, the victory panel opens and the game exits 0) and leaves a
damaged "player.dat" as it found it, saying once that progress is not saved.
Further cases start from good progress in unusual surroundings (a pack file
missing, the developer folder, hand-written counts) and check the progress
the run leaves behind.

    python3 damaged_files.py BUILD_DIR
"""

import bz2
import concurrent.futures
import json
import os
import random
import shutil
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


def play(build, root, files, args):
    """Places `files` and lets the bot win one level; the data folder and the run."""
    data = os.path.join(root, "data")
    os.makedirs(data)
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
        with open(target, "wb") as f:
            f.write(content)
    # A win takes some hundred frames; a game that cannot win ends after 6000.
    run = subprocess.run([os.path.join(build, "kindred"), "--headless", "--autoplay", "1", "--seed", "4",
                          "--frames", "6000", "--data-dir", data, *args], capture_output=True, text=True,
                         errors="replace", timeout=60)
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
    if callable(content):
        content = content()
    root = tempfile.mkdtemp(prefix="kindred-damaged-")
    try:
        try:
            data, run = play(build, root, {path: content}, args)
        except subprocess.TimeoutExpired:
            return ["the game did not win a level within 60 s"]
        problems = common_problems(run)
        errors = [l for l in run.stderr.splitlines() if l.startswith("ERROR")]
        if not any(named in l for l in errors):
            problems.append("no error line names %s (errors: %s)" % (named, errors[:3]))
        if path == "player.dat":
            with open(os.path.join(data, path), "rb") as f:
                if f.read() != content:
                    problems.append("the damaged player.dat was overwritten")
            unsaved = [l for l in run.stderr.splitlines() if "repair or remove" in l and "player.dat" in l]
            if len(unsaved) != 1:
                problems.append("%d lines say that progress is not saved, not 1" % len(unsaved))
        if path == "preferences.txt":
            kept = [n for n in os.listdir(data) if n.startswith("preferences.txt.")]
            if not any(open(os.path.join(data, n), "rb").read() == content for n in kept):
                problems.append("the damaged preferences were not kept aside")
        if problems:
            problems.append("last lines: " + " | ".join(run.stderr.splitlines()[-4:]))
        return problems
    finally:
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
    # Each run is one process on its own; a few at a time keep the table quick.
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(lambda job: job[1](build, job[0]), jobs))
    failed = 0
    for (case, _, known), problems in zip(jobs, results):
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
