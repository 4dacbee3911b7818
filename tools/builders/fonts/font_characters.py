#!/usr/bin/env python3
"""Writes every character the game can show, one text file for the font subsetter.

    font_characters.py OUT.txt FILE...

The characters are those of the given files (translation tables, card and
header texts, level packs, and the game's sources, where "\\u203A"-style
escapes count as the character they name) and, whatever the files say, the
whole of the Latin ranges the six languages write in, so that a new text in
any of them still renders. The output changes only when the set does.
"""
import re
import sys
from pathlib import Path

# Basic Latin, Latin-1 Supplement and Latin Extended-A (French œ and Ÿ, the
# German ß and the rest), the punctuation the texts use (dashes, quotes,
# ellipsis, the guillemets and chevrons), the euro sign and a few symbols.
ALWAYS = [
    (0x0020, 0x007E),
    (0x00A0, 0x017F),
    (0x2010, 0x2027),
    (0x2030, 0x203A),
    (0x20AC, 0x20AC),
    (0x2122, 0x2122),
    (0x2190, 0x2193),
    (0x2212, 0x2212),
    (0x221E, 0x221E),
    (0x2713, 0x2714),
]
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def characters(path):
    text = Path(path).read_text(encoding="utf-8", errors="ignore")
    found = set(text)
    if path.endswith((".cpp", ".h")):
        for small, large in ESCAPE.findall(text):
            found.add(chr(int(small or large, 16)))
    return found


def main(argv):
    if len(argv) < 2:
        sys.stderr.write("usage: font_characters.py OUT.txt FILE...\n")
        return 2
    shown = set()
    for first, last in ALWAYS:
        shown.update(chr(c) for c in range(first, last + 1))
    for path in argv[2:]:
        shown |= characters(path)
    # Controls and surrogates are nothing a font draws.
    shown = {c for c in shown if ord(c) >= 0x20 and not 0xD800 <= ord(c) <= 0xDFFF}
    text = "".join(sorted(shown))
    out = Path(argv[1])
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
