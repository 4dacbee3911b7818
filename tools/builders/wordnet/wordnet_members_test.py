#!/usr/bin/env python3
"""wordnet_members.py on a small WordNet of its own: each relation finds the
cards it should and no others, card names are looked up the way a reader
would, and a review that has gone stale is reported, never silently kept."""

import io
import json
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stderr, redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import wordnet_members  # noqa: E402

# offset: (lemmas, pointers, gloss). "~" hyponym, "%p" part meronym, "%s" substance meronym;
# the inverse pointers are written out as the real database does.
SYNSETS = {
    "00000001": (["edible_fruit"], [("~", "00000002"), ("~", "00000003"), ("~", "00000012")], "edible fruit"),
    "00000002": (["apple"], [("@", "00000001")], "fruit with red or green skin"),
    "00000003": (["plum"], [("@", "00000001")], "a round fruit with a stone"),
    "00000004": (["bird"], [("~", "00000005"), ("~", "00000013"), ("%p", "00000006")], "egg-laying vertebrate"),
    "00000005": (["penguin"], [("@", "00000004")], "flightless bird of cold seas"),
    "00000006": (["wing"], [("#p", "00000004")], "a movable organ for flying"),
    "00000007": (["tree"], [("~", "00000009"), ("%s", "00000008")], "a tall woody plant"),
    "00000008": (["wood"], [("#s", "00000007")], "the hard substance under the bark"),
    "00000009": (["oak"], [("@", "00000007")], "a tree bearing acorns"),
    "00000010": (["face"], [("%p", "00000011")], "the front of the head"),
    "00000011": (["nose"], [("#p", "00000010")], "the organ of smell"),
    "00000012": (["kiwi", "kiwi_fruit"], [("@", "00000001")], "fuzzy brown fruit"),
    "00000013": (["kiwi"], [("@", "00000004")], "nocturnal flightless bird of New Zealand"),
    "00000014": (["mouse"], [], "small rodent; \"a nocturnal mouse in the house\""),
}


def write_wordnet(folder):
    senses = {}
    lines = []
    for offset, (lemmas, pointers, gloss) in sorted(SYNSETS.items()):
        words = " ".join("%s 0" % w for w in lemmas)
        ptrs = " ".join("%s %s n 0000" % p for p in pointers)
        lines.append("%s 05 n %02x %s %03d %s | %s\n" % (offset, len(lemmas), words, len(pointers), ptrs, gloss))
        for lemma in lemmas:
            senses.setdefault(lemma, []).append(offset)
    with open(os.path.join(folder, "data.noun"), "w") as f:
        f.write("  1 a licence line the reader skips\n")
        f.writelines(lines)
    with open(os.path.join(folder, "index.noun"), "w") as f:
        f.write("  1 a licence line the reader skips\n")
        for lemma, offsets in sorted(senses.items()):
            f.write("%s n %d 2 @ ~ %d 0 %s\n" % (lemma, len(offsets), len(offsets), " ".join(offsets)))
    with open(os.path.join(folder, "noun.exc"), "w") as f:
        f.write("mice mouse\n")


def write_source(folder, categories, mapping, cards):
    os.makedirs(os.path.join(folder, "cards"))
    with open(os.path.join(folder, "categories.json"), "w") as f:
        json.dump({"categories": categories}, f)
    with open(os.path.join(folder, "wordnet.json"), "w") as f:
        json.dump(mapping, f)
    with open(os.path.join(folder, "sprites.txt"), "w") as f:
        f.write("# pictures\n")
        f.writelines("%s\t1F600\n" % c for c in cards)
    with open(os.path.join(folder, "cards", "English.txt"), "w") as f:
        f.write("# word cards\nmice=Mice\n")


CARDS = ["apple", "plum", "plums", "green plum", "kiwi", "penguin", "oak", "nose", "bird"]


def category(key, members, avoid=()):
    return {"key": key, "members": list(members), "avoid": list(avoid)}


class Runner(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.wordnet = os.path.join(self.tmp.name, "wn")
        os.makedirs(self.wordnet)
        write_wordnet(self.wordnet)

    def tearDown(self):
        self.tmp.cleanup()

    def run_tool(self, categories, mapping, *extra):
        source = os.path.join(self.tmp.name, "source%d" % len(os.listdir(self.tmp.name)))
        write_source(source, categories, mapping, CARDS)
        out, err = io.StringIO(), io.StringIO()
        with redirect_stdout(out), redirect_stderr(err):
            code = wordnet_members.main(["--source", source, "--wordnet", self.wordnet, *extra])
        found = sorted(tuple(line.split("\t")[:2]) for line in out.getvalue().splitlines())
        return code, found, err.getvalue()


class Relations(Runner):
    def test_each_relation_finds_its_cards(self):
        # (mapping entry, members, expected candidates)
        cases = [
            ({"is": ["edible_fruit.n.01"]}, ["apple"],
             ["green plum", "kiwi", "plum", "plums"]),
            ({"has_part": ["wing.n.01"]}, ["bird"], ["kiwi", "penguin"]),
            ({"made_of": ["wood.n.01"]}, [], ["oak"]),
            ({"part_of": ["face.n.01"]}, [], ["nose"]),
            ({"gloss": ["nocturnal"]}, [], ["kiwi"]),
            ({"gloss": ["flightless"], "within": ["edible_fruit.n.01"]}, [], []),
            ({"is": ["bird.n.01"], "within": ["edible_fruit.n.01"]}, [], []),
            ({"none": "no counterpart"}, [], []),
        ]
        for entry, members, expected in cases:
            with self.subTest(entry=entry):
                code, found, err = self.run_tool([category("c", members)], {"categories": {"c": entry}})
                self.assertEqual(code, 0)
                self.assertEqual(err, "")
                self.assertEqual(found, [("c", card) for card in expected])

    def test_quoted_examples_are_not_the_definition(self):
        # The mouse's gloss says "nocturnal" only inside an example sentence.
        code, found, _ = self.run_tool([category("c", [])], {"categories": {"c": {"gloss": ["nocturnal"]}}})
        self.assertNotIn(("c", "mice"), found)

    def test_card_names_are_looked_up_as_a_reader_would(self):
        wn = wordnet_members.WordNet(self.wordnet)
        cases = [("plum", "00000003"), ("plums", "00000003"), ("mice", "00000014"),
                 ("Green Plum", "00000003"), ("kiwi fruit", "00000012")]
        for card, offset in cases:
            with self.subTest(card=card):
                self.assertIn(offset, wn.lemma_senses(card))
        self.assertEqual(wn.lemma_senses("spaceship"), [])
        self.assertEqual(wn.name("00000013"), "kiwi.n.02")
        self.assertEqual(wn.synset("kiwi.n.02"), "00000013")
        self.assertIsNone(wn.synset("kiwi.n.03"))


class Review(Runner):
    def test_members_avoided_and_rejected_cards_are_not_reported(self):
        categories = [category("fruit", ["apple", "plum"], ["plums"])]
        mapping = {"categories": {"fruit": {"is": ["edible_fruit.n.01"]}},
                   "rejected": {"fruit": {"kiwi": "bird", "green plum": "unripe"}}}
        self.assertEqual(self.run_tool(categories, mapping, "--check"), (0, [], ""))

    def test_check_fails_on_an_unreviewed_candidate(self):
        categories = [category("fruit", ["apple"])]
        mapping = {"categories": {"fruit": {"is": ["edible_fruit.n.01"]}},
                   "rejected": {"fruit": {"kiwi": "bird", "green plum": "unripe", "plums": "plural"}}}
        code, found, err = self.run_tool(categories, mapping, "--check")
        self.assertEqual((code, found), (1, [("fruit", "plum")]))
        self.assertIn("1 unreviewed", err)
        # Without --check it only reports.
        self.assertEqual(self.run_tool(categories, mapping)[0], 0)

    def test_a_stale_mapping_or_review_fails_the_check(self):
        fruit = {"is": ["edible_fruit.n.01"]}
        cases = [
            ("no such category", [category("fruit", CARDS)], {"categories": {"fruit": fruit, "gone": fruit}}),
            ("no WordNet mapping", [category("fruit", CARDS), category("new", [])],
             {"categories": {"fruit": fruit}}),
            ("no synset", [category("fruit", CARDS)], {"categories": {"fruit": {"is": ["fruit.n.09"]}}}),
            ("no synset", [category("fruit", CARDS)],
             {"categories": {"fruit": {"is": ["edible_fruit.n.01"], "within": ["fruitt.n.01"]}}}),
            ("is no card", [category("fruit", ["apple"])],
             {"categories": {"fruit": {"none": "x"}}, "rejected": {"fruit": {"pear": "gone"}}}),
            ("also in the category", [category("fruit", CARDS)],
             {"categories": {"fruit": fruit}, "rejected": {"fruit": {"plum": "sense"}}}),
            ("no longer a candidate", [category("fruit", ["apple", "plum", "plums", "green plum"])],
             {"categories": {"fruit": fruit}, "rejected": {"fruit": {"kiwi": "bird", "oak": "tree"}}}),
        ]
        for problem, categories, mapping in cases:
            with self.subTest(problem=problem):
                code, _, err = self.run_tool(categories, mapping, "--check")
                self.assertEqual(code, 1)
                self.assertIn(problem, err)

    def test_levels_show_which_candidates_are_on_a_board(self):
        levels = os.path.join(self.tmp.name, "levels")
        os.makedirs(levels)
        level = {"id": 1, "rows": 4, "row1": ["apple", "oak", "penguin", "nose", "fruit"],
                 "row2": ["plum", "kiwi", "bird", "plums", "other"]}
        with open(os.path.join(levels, "easy.json"), "w") as f:
            json.dump({"levels": [level]}, f)
        source = os.path.join(self.tmp.name, "src")
        write_source(source, [category("fruit", ["apple"])],
                     {"categories": {"fruit": {"is": ["edible_fruit.n.01"]}}}, CARDS)
        out = io.StringIO()
        with redirect_stdout(out), redirect_stderr(io.StringIO()):
            wordnet_members.main(["--source", source, "--wordnet", self.wordnet, "--levels", levels])
        lines = {tuple(l.split("\t")[:2]): l for l in out.getvalue().splitlines()}
        self.assertTrue(lines[("fruit", "plum")].endswith("beside it on 1 levels"))
        self.assertNotIn("beside", lines[("fruit", "green plum")])

    def test_a_missing_database_says_how_to_install_it(self):
        err = io.StringIO()
        with redirect_stderr(err):
            code = wordnet_members.main(["--wordnet", os.path.join(self.tmp.name, "none")])
        self.assertEqual(code, 2)
        self.assertIn("scripts/setup", err.getvalue())


class Neighbours(unittest.TestCase):
    def test_the_rest_of_a_group_mostly_known_is_listed(self):
        drinks = category("drinks", ["cola", "juice", "milk", "tea", "water", "wine"])
        cases = [
            # (kitchen avoids, expected rest of drinks)
            (["cola", "juice", "milk", "water"], ["tea", "wine"]),
            (["cola", "juice", "milk"], None),                     # under three in five
            (["cola", "juice", "milk", "tea", "water", "wine"], None),  # all known
        ]
        for avoid, rest in cases:
            with self.subTest(avoid=avoid):
                kitchen = category("kitchen", ["jar"], avoid)
                found = {(x, y): r for x, y, _, r in wordnet_members.neighbours({"categories": [kitchen, drinks]})}
                self.assertEqual(found.get(("kitchen", "drinks")), rest)
        small = category("small", ["a", "b", "c"])
        self.assertEqual(wordnet_members.neighbours({"categories": [category("x", ["a", "b"]), small]}), [])


class Bank(unittest.TestCase):
    def test_the_real_database_reads(self):
        # The shipped mapping names synsets by sense number; a different
        # WordNet would silently shift them, so the version is pinned here.
        if not os.path.exists(os.path.join(wordnet_members.DEFAULT_WORDNET, "data.noun")):
            self.skipTest("no WordNet: run scripts/setup")
        wn = wordnet_members.WordNet(wordnet_members.DEFAULT_WORDNET)
        self.assertEqual(wn.definition(wn.synset("edible_fruit.n.01")),
                         "edible reproductive body of a seed plant especially one having sweet flesh")


if __name__ == "__main__":
    unittest.main()
