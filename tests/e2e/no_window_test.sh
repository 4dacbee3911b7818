#!/usr/bin/env bash
# With no window system to open, the game says so and exits 1, instead of
# drawing where nobody can see it: a DISPLAY that names no X server, and
# (where a private mount namespace can be made) a libX11 that cannot be
# loaded, which SDL opens only when the window opens.
#
# usage: no_window_test.sh BUILD_DIR
set -uo pipefail
game=$1/kindred
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kindred-no-window.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0

expect_no_window() {
  local what=$1
  shift
  rm -rf "$scratch/data" && mkdir -p "$scratch/data" "$scratch/runtime"
  # No Wayland either: an empty runtime folder has no compositor's socket.
  env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$scratch/runtime" SDL_AUDIODRIVER=dummy \
    timeout 30 "$@" "$game" --frames 3 --data-dir "$scratch/data" >"$scratch/out.log" 2>&1
  local status=$?
  if [ "$status" -ne 1 ] || ! grep -q '^kindred: cannot open the window: ' "$scratch/out.log"; then
    echo "FAIL: $what: exit $status, and no \"cannot open the window\" line:" >&2
    cat "$scratch/out.log" >&2
    failures=$((failures + 1))
  fi
}

expect_no_window "a display with no X server" env DISPLAY=:kindred-nowhere

libx11=$(readlink -f "$(ldconfig -p | awk '/libX11\.so\.6 .*x86-64|libX11\.so\.6 / {print $NF; exit}')")
if [ -f "$libx11" ] && unshare -m true 2>/dev/null; then
  # The X server is there; the library to talk to it is not.
  expect_no_window "libX11 unreadable" unshare -m sh -c 'mount --bind /dev/null "$0" && exec env DISPLAY=:0 "$@"' "$libx11"
else
  echo "no private mount namespace here: the missing-libX11 case is not run"
fi
[ "$failures" -eq 0 ] || exit 1
echo "no window: every run said so and exited 1"
