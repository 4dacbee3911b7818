#!/usr/bin/env bash
# `kindred-tool content check` finds what it is there to find: each case
# copies the staged assets, plants one fault in the copy and expects the check
# to fail with a line naming that fault. The untouched copy must pass first,
# so that each failure comes from its planted fault.
#
# usage: faults_test.sh KINDRED_TOOL ASSETS_DIR
set -euo pipefail
tool=$1
assets=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kindred-content-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The first level of the easy pack, as the faults below use it.
easy=$assets/Levels/easy.json
row1=$(grep -m1 '"row1":' "$easy")
row2=$(grep -m1 '"row2":' "$easy")
card=$(sed -E 's/^[^[]*\["([^"]*)".*/\1/' <<<"$row1")
card2=$(sed -E 's/^[^[]*\["([^"]*)".*/\1/' <<<"$row2")
header1=$(sed -E 's/.*, "([^"]*)"\],?$/\1/' <<<"$row1")
header2=$(sed -E 's/.*, "([^"]*)"\],?$/\1/' <<<"$row2")
[ -n "$card" ] && [ -n "$header1" ] && [ -n "$header2" ] || fail "cannot read the first level of $easy"
# The first word card the packs deal.
# (Into a file first: grep stopping early must not break the tool's pipe.)
"$tool" content cards --lang English "$assets" >"$scratch/cards.json"
word=$(grep -m1 '"picture":false' "$scratch/cards.json" | sed -E 's/.*"name":"([^"]*)".*/\1/')
[ -n "$word" ] || fail "content cards lists no word card"
# ... with each text as a player reads it: the tables' soft hyphens show only
# where a card's width breaks the word.
for language in English German French Italian Spanish Portuguese; do
  "$tool" content cards --lang "$language" "$assets" >"$scratch/cards-$language.json"
  ! grep -q $'\xc2\xad' "$scratch/cards-$language.json" || fail "content cards --lang $language prints soft hyphens"
done

# The bank makes the first card of row1 a member of row2's category as well:
# a decoy, which an easy level must not hold.
decoy_on_easy() {
  sed -i -E "/\"key\": \"$header2\"/,/\"members\": \[/ s/\"members\": \[/\"members\": [\"$card\", /" \
    "$1/source/categories.json"
}
# ... and the first card of row2 one of row1's: the two may swap.
card_in_two_groups() {
  decoy_on_easy "$1"
  sed -i -E "/\"key\": \"$header1\"/,/\"members\": \[/ s/\"members\": \[/\"members\": [\"$card2\", /" \
    "$1/source/categories.json"
}
# The bank pairs the first cards of row1 and row2 as look-alikes.
lookalike_pair() {
  sed -i -E "s/\"lookalikes\": \[/\"lookalikes\": [[\"$card\", \"$card2\"], /" "$1/source/categories.json"
}
# The French table loses the header of row1; every table loses a label of the pause screen.
missing_translation() {
  sed -i "/^$header1=/d" "$1/Languages/values_fr.txt"
  sed -i "/^pause_title=/d" "$1"/Languages/values*.txt "$1/Languages/values/values.txt"
}
# The Italian table loses the text of a word card.
missing_card_text() {
  sed -i "/^$word=/d" "$1/Languages/values_it.txt"
}
# Row2 of the first level loses its first card.
group_of_three() {
  sed -i -E '0,/"row2": \[/ s/"row2": \["[^"]*", /"row2": [/' "$1/Levels/easy.json"
}
# The bank calls the green apple a red thing...
green_apple_red() {
  sed -i -E '/"key": "red_things"/,/"members": \[/ s/"members": \[/"members": ["green apple", /' \
    "$1/source/categories.json"
}
# ... and forgets that the tomato is one.
tomato_unlisted() {
  sed -i -E '/"key": "red_things"/,/"avoid": \[/ s/"tomato", //' "$1/source/categories.json"
}
# The easy pack loses its first level and says it offers 79.
pack_of_79() {
  sed -i -e '/^  "levels": \[$/,/^    },$/{/^  "levels": \[$/!d}' -e 's/"no_levels": 80,/"no_levels": 79,/' \
    "$1/Levels/easy.json"
}

# name | planting function | a line the check must print
cases=(
  "a decoy on an easy level|decoy_on_easy|Levels/easy.json: 0.01 decoys a level, an easy pack holds none"
  "two cards that can swap|card_in_two_groups|Levels/easy.json level 1: the cards split into the groups in more than one way (\""
  "look-alikes on one board|lookalike_pair|Levels/easy.json level 1: \"$card\" and \"$card2\" read as one another"
  "missing header translation|missing_translation|Languages/values_fr.txt: no key \"$header1\" (header of Levels/easy.json level 1 row1)"
  "missing label translation|missing_translation|Languages/values_de.txt: no key \"pause_title\" (label FullGameStd "
  "word card without a text|missing_card_text|Languages/values_it.txt: no key \"$word\" (word card of Levels/"
  "group of three cards|group_of_three|Levels/easy.json level 1 row2: 3 cards instead of 4 (\"columns\")"
  "pack of 79 levels|pack_of_79|Levels/easy.json (position 0, the EASY pack of 80 levels): holds 79 levels"
  "pack of 79 levels|pack_of_79|Levels/easy.json (position 0, the EASY pack of 80 levels): \"no_levels\" is 79 instead of 80"
  "a member not of its colour|green_apple_red|source/categories.json: colour: \"green apple\" is a member of red_things but only "
  "a colour the bank forgot|tomato_unlisted|source/categories.json: colour: \"tomato\" is surely red over "
)

copy=$scratch/assets
cp -r "$assets" "$copy"
"$tool" content check "$copy" >"$scratch/clean.log" 2>&1 || { cat "$scratch/clean.log" >&2; fail "the untouched copy fails"; }

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name plant expected <<<"$entry"
  rm -rf "$copy"
  cp -r "$assets" "$copy"
  "$plant" "$copy"
  diff -rq "$assets" "$copy" >/dev/null && fail "$name: planting changed nothing"
  status=0
  "$tool" content check "$copy" >"$scratch/out.log" 2>&1 || status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $name: exit $status, not 1" >&2
    failures=$((failures + 1))
  elif ! grep -qF -- "$expected" "$scratch/out.log"; then
    echo "FAIL: $name: no line with: $expected" >&2
    failures=$((failures + 1))
  else
    echo "ok: $name"
    continue
  fi
  cat "$scratch/out.log" >&2
done
[ "$failures" -eq 0 ] || exit 1
