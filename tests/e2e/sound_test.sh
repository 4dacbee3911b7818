#!/usr/bin/env bash
# The real SDL back end with no display and no sound card: the main menu's
# music reaches SDL's disk audio driver as sound; with music and effects
# switched off the same run writes silence.
#
# usage: sound_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kindred-sound-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# Runs the game for four seconds of frames; prints the peak sample it played.
peak() {
  local data=$1 out=$2
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out" \
    "$build/kindred" --data-dir "$data" --frames 240 >"$data.log" 2>&1 ||
    { cat "$data.log" >&2; echo "FAIL: the game did not run" >&2; exit 1; }
  python3 - "$out" <<'PY'
import array, sys
samples = array.array("h")  # the device is opened as signed 16-bit stereo
with open(sys.argv[1], "rb") as f:
    samples.frombytes(f.read())
print(max((abs(s) for s in samples), default=-1))
PY
}

mkdir -p "$scratch/on" "$scratch/off"
printf 'int "MUSIC_ON" 0\nint "SOUND_ON" 0\n' >"$scratch/off/preferences.txt"

on=$(peak "$scratch/on" "$scratch/on.raw")
off=$(peak "$scratch/off" "$scratch/off.raw")
echo "peak sample with music on: $on, with music off: $off"
[ "$on" -gt 300 ] || { echo "FAIL: the music did not play" >&2; exit 1; }
[ "$off" -eq 0 ] || { echo "FAIL: sound played with music and effects off" >&2; exit 1; }
grep -q 'int "MUSIC_ON" 0' "$scratch/off/preferences.txt" || { echo "FAIL: the switch was not kept" >&2; exit 1; }
echo "ok"
