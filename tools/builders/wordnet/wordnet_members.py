#!/usr/bin/env python3
"""Finds cards of the category bank that WordNet places in a category which
neither lists nor avoids them.

A level is fair only if the bank knows every category a card could fit, so
a card that belongs to a category but is missing from it can give a level a
second split. This tool reads WordNet's plain-text database (Debian's
wordnet-base) and the reviewed mapping in assets/source/wordnet.json, which
ties each category to WordNet synsets and says how a card relates to them:

  "is"       the card is a kind of the synset (hyponym closure, instances too);
  "has_part" the card has the synset as a part (wings, fins, horns), the part
             inherited from the card's own kinds;
  "part_of"  the card is a part of the synset (of a face, of the body);
  "made_of"  the card has the synset as its substance (wood, glass, paper);
  "gloss"    a sense's own definition matches a regular expression ("striped",
             "nocturnal"): WordNet says what many animals look like and do only
             in words;
  "within"   limits the category's candidates to kinds of these synsets
             (tropical fruit: "tropical" in the definition of a fruit).

A category with no WordNet counterpart (colours, things with holes) says so
in "none". Candidates already reviewed and turned down stay in "rejected"
with a one-word reason, so that each run reports only new ones.

  wordnet_members.py [--source DIR] [--wordnet DIR] [--levels DIR] [--check]
  wordnet_members.py --senses WORD...   print a word's noun senses and glosses
  wordnet_members.py --neighbours       the bank against itself, without WordNet

--neighbours lists, for each category X and each other category Y of which X
already lists or avoids most members (three in five), the members of Y that X
neither lists nor avoids: the kitchen that avoids the glass, the cup and the
milk but not the wine glass. It is a review aid, not a check: most of what it
prints fits as it stands.

The report lists one candidate a line: category, card, the synset that placed
it and its gloss; with --levels, also how many levels of the packs there show
the card beside the category (those levels are unfair until it is reviewed). With --check it exits 1 while any candidate is unreviewed,
and 1 also when the mapping names a category, card or synset that is not
there (a stale review hides nothing).
"""

import argparse
import json
import os
import re
import sys

DEFAULT_WORDNET = "/usr/share/wordnet"
RELATIONS = ("is", "has_part", "part_of", "made_of", "gloss")


class WordNet:
    """The noun half of the database: synsets by offset, lemmas to senses."""

    def __init__(self, folder):
        self.index = {}
        self.synsets = {}
        self.exceptions = {}
        with open(os.path.join(folder, "index.noun"), encoding="utf-8") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                fields = line.split()
                pointer_count = int(fields[3])
                # Offsets follow the pointer symbols and the two counts, in
                # sense order.
                self.index[fields[0]] = fields[4 + pointer_count + 2:]
        with open(os.path.join(folder, "data.noun"), encoding="utf-8") as f:
            for line in f:
                if line.startswith(" "):
                    continue
                head, _, gloss = line.partition(" | ")
                fields = head.split()
                offset = fields[0]
                word_count = int(fields[3], 16)
                words = [fields[4 + 2 * i].lower() for i in range(word_count)]
                at = 4 + 2 * word_count
                pointer_count = int(fields[at])
                pointers = []
                for i in range(pointer_count):
                    symbol, target, pos = fields[at + 1 + 4 * i:at + 4 + 4 * i]
                    if pos == "n":
                        pointers.append((symbol, target))
                self.synsets[offset] = (words, pointers, gloss.strip())
        with open(os.path.join(folder, "noun.exc"), encoding="utf-8") as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 2:
                    self.exceptions.setdefault(fields[0], fields[1])

    def synset(self, name):
        """'fruit.n.01' is the first noun sense of "fruit"; None if there is none."""
        lemma, pos, number = name.rsplit(".", 2)
        senses = self.index.get(lemma)
        if pos != "n" or not senses or not number.isdigit():
            return None
        number = int(number)
        return senses[number - 1] if 1 <= number <= len(senses) else None

    def name(self, offset):
        """A readable name of a synset: its first lemma and that lemma's sense number."""
        lemma = self.synsets[offset][0][0]
        senses = self.index.get(lemma, [])
        number = senses.index(offset) + 1 if offset in senses else 0
        return "%s.n.%02d" % (lemma, number)

    def gloss(self, offset):
        return self.synsets[offset][2]

    def definition(self, offset):
        """The gloss without its quoted examples, which name other things."""
        return self.gloss(offset).split('; "')[0].lower()

    def targets(self, offset, symbols):
        return [t for s, t in self.synsets[offset][1] if s in symbols]

    def closure(self, roots, symbols):
        """Every synset reached from the roots along the given pointers, roots included."""
        seen = set(roots)
        todo = list(roots)
        while todo:
            for t in self.targets(todo.pop(), symbols):
                if t not in seen:
                    seen.add(t)
                    todo.append(t)
        return seen

    def lemma_senses(self, word):
        """The noun senses of a card name, the way a reader would look it up:
        the name itself, its singular (irregular plurals first, then the
        regular endings), and for a phrase not in WordNet its last word
        ("green apple" is an apple)."""
        word = word.lower().replace(" ", "_").replace("-", "_")
        forms = [word]
        if word in self.exceptions:
            forms.append(self.exceptions[word])
        for ending, base in (("ies", "y"), ("ches", "ch"), ("shes", "sh"), ("ses", "s"),
                             ("xes", "x"), ("zes", "z"), ("men", "man"), ("s", "")):
            if word.endswith(ending) and len(word) > len(ending) + 1:
                forms.append(word[: -len(ending)] + base)
        for form in forms:
            if form in self.index:
                return self.index[form]
        if "_" in word:
            return self.lemma_senses(word.rsplit("_", 1)[1])
        return []


HYPONYMS = ("~", "~i")
HYPERNYMS = ("@", "@i")


def category_reach(wn, relation, roots):
    """The synsets a card's sense must be one of for the relation to hold."""
    kinds = wn.closure(roots, HYPONYMS)
    if relation == "is":
        return kinds
    if relation == "has_part":
        # Holonyms of the part or of a kind of it, and everything below them.
        owners = {o for k in kinds for o in wn.targets(k, ("#p",))}
        return wn.closure(owners, HYPONYMS)
    if relation == "part_of":
        parts = {p for k in kinds for p in wn.targets(k, ("%p",))}
        parts = wn.closure(parts, ("%p",))
        return wn.closure(parts, HYPONYMS)
    if relation == "made_of":
        things = {o for k in kinds for o in wn.targets(k, ("#s",))}
        return wn.closure(things, HYPONYMS)
    raise ValueError(relation)


def bank_cards(source):
    cards = set()
    with open(os.path.join(source, "sprites.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                cards.add(line.split("\t")[0])
    with open(os.path.join(source, "cards", "English.txt"), encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                cards.add(line.split("=", 1)[0])
    return cards


def find_candidates(wn, bank, mapping, cards):
    """(category, card, synset) for each card WordNet puts in a category that
    neither lists, avoids nor has rejected it; and the stale entries of the
    mapping and of the review, each as a line to print."""
    problems = []
    categories = {c["key"]: c for c in bank["categories"]}
    all_rejected = mapping.get("rejected", {})
    card_senses = {card: set(wn.lemma_senses(card)) for card in sorted(cards)}

    def resolve(key, names):
        offsets = []
        for name in names:
            offset = wn.synset(name)
            if offset is None:
                problems.append("%s: no synset %s" % (key, name))
            else:
                offsets.append(offset)
        return offsets

    proposed = []
    for key, entry in sorted(mapping["categories"].items()):
        if key not in categories:
            problems.append("%s: no such category" % key)
            continue
        if "none" in entry:
            continue
        known = set(categories[key]["members"]) | set(categories[key].get("avoid", []))
        within = None
        if "within" in entry:
            within = wn.closure(resolve(key, entry["within"]), HYPONYMS)
        open_senses = {card: senses if within is None else senses & within
                       for card, senses in card_senses.items() if card not in known}
        for pattern in entry.get("gloss", []):
            matcher = re.compile(pattern)
            for card, senses in open_senses.items():
                hit = sorted(o for o in senses if matcher.search(wn.definition(o)))
                if hit:
                    proposed.append((key, card, hit[0]))
        for relation in RELATIONS[:-1]:
            roots = resolve(key, entry.get(relation, []))
            if not roots:
                continue
            reach = category_reach(wn, relation, roots)
            for card, senses in open_senses.items():
                hit = sorted(senses & reach)
                if hit:
                    proposed.append((key, card, hit[0]))
    for key in sorted(set(categories) - set(mapping["categories"])):
        problems.append("%s: no WordNet mapping (synsets or \"none\")" % key)

    # One line a pair, the first synset that placed it.
    first = {}
    for key, card, offset in proposed:
        first.setdefault((key, card), offset)
    for key, rejected in sorted(all_rejected.items()):
        if key not in categories:
            problems.append("%s: rejected cards of no such category" % key)
            continue
        known = set(categories[key]["members"]) | set(categories[key].get("avoid", []))
        for card in sorted(rejected):
            if card not in cards:
                problems.append("%s: rejected %s is no card of the bank" % (key, card))
            elif card in known:
                problems.append("%s: rejected %s is also in the category" % (key, card))
            elif (key, card) not in first:
                problems.append("%s: rejected %s is no longer a candidate" % (key, card))
    candidates = [(key, card, offset) for (key, card), offset in sorted(first.items())
                  if card not in all_rejected.get(key, {})]
    return candidates, problems


def neighbours(bank, share=0.6):
    """(X, Y, known, rest): Y's members X neither lists nor avoids, where X
    knows at least `share` of Y's members and Y has six or more."""
    found = []
    for x in bank["categories"]:
        known = set(x["members"]) | set(x.get("avoid", []))
        for y in bank["categories"]:
            members = set(y["members"])
            if y is x or len(members) < 6:
                continue
            inside = members & known
            if len(inside) >= share * len(members) and inside != members:
                found.append((x["key"], y["key"], len(inside), sorted(members - known)))
    return found


def levels_beside(folder):
    """How often each (category, card) pair shares a level of the packs."""
    counts = {}
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            pack = json.load(f)
        for level in pack.get("levels", []):
            rows = [level[k] for k in sorted(level) if re.fullmatch(r"row[0-9]+", k)]
            cards = [card for row in rows for card in row[:-1]]
            for row in rows:
                for card in cards:
                    counts[(row[-1], card)] = counts.get((row[-1], card), 0) + 1
    return counts


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", default=os.path.join(here, "..", "..", "..", "assets", "source"))
    parser.add_argument("--wordnet", default=DEFAULT_WORDNET)
    parser.add_argument("--levels", metavar="DIR", help="the packs, to say which levels show a candidate")
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--neighbours", action="store_true")
    parser.add_argument("--senses", nargs="+", metavar="WORD")
    args = parser.parse_args(argv)

    if args.neighbours:
        with open(os.path.join(args.source, "categories.json"), encoding="utf-8") as f:
            for x, y, inside, rest in neighbours(json.load(f)):
                print("%s\t%s (%d known)\t%s" % (x, y, inside, ", ".join(rest)))
        return 0

    if not os.path.exists(os.path.join(args.wordnet, "data.noun")):
        print("wordnet_members: no WordNet database in %s: run scripts/setup (wordnet-base)"
              % args.wordnet, file=sys.stderr)
        return 2
    wn = WordNet(args.wordnet)

    if args.senses:
        for word in args.senses:
            for offset in wn.lemma_senses(word):
                print("%-28s %s" % (wn.name(offset), wn.gloss(offset)))
        return 0

    with open(os.path.join(args.source, "categories.json"), encoding="utf-8") as f:
        bank = json.load(f)
    with open(os.path.join(args.source, "wordnet.json"), encoding="utf-8") as f:
        mapping = json.load(f)
    candidates, problems = find_candidates(wn, bank, mapping, bank_cards(args.source))
    for problem in problems:
        print("wordnet_members: %s" % problem, file=sys.stderr)
    shown = levels_beside(args.levels) if args.levels else {}
    for key, card, offset in candidates:
        line = "%s\t%s\t%s\t%s" % (key, card, wn.name(offset), wn.gloss(offset)[:90])
        if shown.get((key, card)):
            line += "\tbeside it on %d levels" % shown[(key, card)]
        print(line)
    if args.check and (candidates or problems):
        print("wordnet_members: %d unreviewed candidates: add each to the category's members "
              "or avoid, or to \"rejected\" in wordnet.json" % len(candidates), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
