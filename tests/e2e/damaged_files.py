"""Damaged and hostile files: for each case the game starts headless with one
bad file, writes an error line naming that file, stays playable (the bot
wins a level and the game exits 0) and leaves a damaged "player.dat" as it
found it.

    python3 damaged_files.py BUILD_DIR
"""

import bz2
import os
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


rng = random.Random(5)
GOOD = tree(valid_progress())

ENGLISH = "assets:Languages/values.txt"  # the English table, in a copy of the packaged resources


def english():
    with open(os.path.join(sys.argv[1], "assets", "Languages", "values.txt"), "rb") as f:
        return f.read()


# Each case: its name, the file (below the data folder, or "assets:" and a
# path in a copy of the packaged resources), the file's bytes (or a function
# that makes them), what the error line must name, further arguments, and for
# a fault of the game not mended yet, what goes wrong: such a case is run and
# reported, and does not fail the test.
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
    ("damaged preferences", "preferences.txt", b'int "EasyPack" \xff\xfe\x00 garbage\nfloat', "preferences.txt", [],
     None),
    ("binary preferences", "preferences.txt", bytes(rng.randrange(256) for _ in range(500)), "preferences.txt", [],
     None),
    ("broken developer pack", "Levels/broken.json", b'{"name": "BROKEN", "id": 0, "levels": [{"id": 1,',
     "broken.json", ["--dev-levels"], None),
    ("developer pack that is no pack", "Levels/list.json", b"[1, 2, 3]", "list.json", ["--dev-levels"], None),
    ("translation with a repeated key", ENGLISH, lambda: english() + b"\nvarnox=again\n", '"Languages/values"',
     ["--lang", "English"], None),
    ("translation cut in half", ENGLISH, lambda: english()[:len(english()) // 2], '"Languages/values"',
     ["--lang", "English"], None),
    ("binary translation", ENGLISH, bytes(rng.randrange(256) for _ in range(800)), '"Languages/values"',
     ["--lang", "English"], None),
]


def assets_copy(build, root):
    """A copy of the packaged resources whose Languages folder may be changed."""
    copy = os.path.join(root, "assets")
    os.makedirs(copy)
    source = os.path.abspath(os.path.join(build, "assets"))
    for name in os.listdir(source):
        if name == "Languages":
            shutil.copytree(os.path.join(source, name), os.path.join(copy, name))
        else:
            os.symlink(os.path.join(source, name), os.path.join(copy, name))
    return copy


def run_case(build, case):
    name, path, content, named, args, _ = case
    if callable(content):
        content = content()
    root = tempfile.mkdtemp(prefix="kindred-damaged-")
    try:
        data = os.path.join(root, "data")
        os.makedirs(data)
        if path.startswith("assets:"):
            args = args + ["--assets", assets_copy(build, root)]
            target = os.path.join(root, "assets", path[len("assets:"):])
        else:
            target = os.path.join(data, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(content)
        try:
            # A win takes some hundred frames; a game that cannot win ends after 6000.
            run = subprocess.run([os.path.join(build, "kindred"), "--headless", "--autoplay", "1", "--seed", "4",
                                  "--frames", "6000", "--data-dir", data, *args], capture_output=True, text=True,
                                 errors="replace", timeout=60)
        except subprocess.TimeoutExpired:
            return ["the game did not win a level within 60 s"]
        problems = []
        if run.returncode != 0:
            problems.append("exit code %d" % run.returncode)
        errors = [l for l in run.stderr.splitlines() if l.startswith("ERROR")]
        if not any(named in l for l in errors):
            problems.append("no error line names %s (errors: %s)" % (named, errors[:3]))
        if "INFO  autoplay: won 1 of 1" not in run.stderr.splitlines():
            problems.append("the bot won no level")
        if path == "player.dat":
            with open(target, "rb") as f:
                if f.read() != content:
                    problems.append("the damaged player.dat was overwritten")
        if path == "preferences.txt":
            kept = [n for n in os.listdir(data) if n.startswith("preferences.txt.")]
            if not any(open(os.path.join(data, n), "rb").read() == content for n in kept):
                problems.append("the damaged preferences were not kept aside")
        if problems:
            problems.append("last lines: " + " | ".join(run.stderr.splitlines()[-4:]))
        return problems
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    build = sys.argv[1]
    if not os.path.isdir(os.path.join(build, "assets", "Levels")):
        print("skip: the build has no level packs")
        sys.exit(77)
    failed = 0
    for case in CASES:
        problems, known = run_case(build, case), case[5]
        if known:
            verdict = "known fault: " + known if problems else "ok, though marked as a known fault: unmark it"
        else:
            verdict = "FAIL" if problems else "ok"
        print("%-36s %s" % (case[0], verdict))
        for p in problems:
            print("    " + p)
        failed += bool(problems) and not known
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
