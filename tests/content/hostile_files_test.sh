#!/usr/bin/env bash
# Every kindred-tool command, given a hostile file or folder (a symbolic link
# loop, a FIFO, a device, a folder where a file should be, a folder it may not
# read), ends at once with exit 1 and a line saying what is wrong: never a
# hang, never an uncaught exception.
#
# usage: hostile_files_test.sh KINDRED_TOOL ASSETS_DIR
set -euo pipefail
tool=$1
assets=$(cd "$2" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kindred-hostile-test.XXXXXX")
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

ln -s loop-b "$scratch/loop-a"
ln -s loop-a "$scratch/loop-b"
mkfifo "$scratch/fifo"
mkdir "$scratch/folder" "$scratch/closed"
chmod 000 "$scratch/closed"
# Copies of the assets with one file replaced.
with_fifo=$scratch/with-fifo
cp -r "$assets" "$with_fifo"
rm "$with_fifo/Levels/winter.json" "$with_fifo/Atlases/ImgBasePack.png"
mkfifo "$with_fifo/Levels/winter.json" "$with_fifo/Atlases/ImgBasePack.png"
with_device=$scratch/with-device
cp -r "$assets" "$with_device"
ln -sf /dev/zero "$with_device/Atlases/ImgBasePack.json"

# name | arguments | a line the command must print
cases=(
  "assets folder in a link loop|content check $scratch/loop-a|$scratch/loop-a cannot be read: Too many levels of symbolic links"
  "assets folder below a link loop|content check $scratch/loop-a/x|$scratch/loop-a/x cannot be read: Too many levels of symbolic links"
  "assets folder a FIFO|content check $scratch/fifo|$scratch/fifo is no folder"
  "card list from a link loop|content cards --lang English $scratch/loop-a|$scratch/loop-a cannot be read"
  "a pack file that is a FIFO|content check $with_fifo|$with_fifo/Levels/winter.json is a FIFO, not a regular file"
  "an atlas strip that is a FIFO|content check $with_fifo|$with_fifo/Atlases/ImgBasePack.png is a FIFO, not a regular file"
  "an atlas index linked to a device|content check $with_device|$with_device/Atlases/ImgBasePack.json is a device, not a regular file"
  "card list with a FIFO pack|content cards --lang English $with_fifo|$with_fifo/Levels/winter.json is a FIFO"
  "translation file a FIFO|lang show $scratch/fifo|$scratch/fifo is a FIFO, not a regular file"
  "translation file a device|lang show /dev/zero|/dev/zero is a device, not a regular file"
  "translation file in a link loop|lang show $scratch/loop-a|Too many levels of symbolic links"
  "pack file a folder|packs show $scratch/folder|$scratch/folder is a folder, not a regular file"
  "progress file a FIFO|progress dump $scratch/fifo|$scratch/fifo is a FIFO, not a regular file"
  "progress written onto a FIFO|progress write $scratch/fifo|$scratch/fifo is a FIFO, not a regular file; left as it is"
  "progress written into a link loop|progress write $scratch/loop-a/x|Too many levels of symbolic links"
)
# Root reads every folder: the closed one only means something to others.
if [ "$(id -u)" -ne 0 ]; then
  cases+=("assets folder that may not be read|content check $scratch/closed|$scratch/closed cannot be read: Permission denied")
fi

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name arguments expected <<<"$entry"
  status=0
  # shellcheck disable=SC2086  # the arguments are words by design
  echo '{}' | timeout 60 "$tool" $arguments >"$scratch/out.log" 2>&1 || status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $name: exit $status, not 1" >&2
  elif grep -q "terminate called" "$scratch/out.log"; then
    echo "FAIL: $name: an uncaught exception" >&2
  elif ! grep -qF -- "$expected" "$scratch/out.log"; then
    echo "FAIL: $name: no line with: $expected" >&2
  else
    echo "ok: $name"
    continue
  fi
  failures=$((failures + 1))
  cat "$scratch/out.log" >&2
done
[ "$failures" -eq 0 ] || exit 1
