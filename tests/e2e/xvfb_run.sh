#!/usr/bin/env bash
# Runs a command under a private X server of its own, so that no other window
# covers the game's. Exits 77 (the tests count as skipped) when Xvfb, xdotool
# or python3 is missing, or no X server would start. With CI set it exits 1
# instead: a CI machine installs all of them, so there a skip could only hide
# a broken set-up.
#
#   xvfb_run.sh COMMAND [ARG]...
set -u

skip() {
  if [ -n "${CI:-}" ]; then
    echo "FAILED under CI: $1"
    exit 1
  fi
  echo "skip: $1"
  exit 77
}

for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

# A display number that no running server holds, far from the usual ones.
# The claim (an atomic mkdir) keeps two of these scripts run side by side
# off the same number; Xvfb's own lock keeps off other servers.
xvfb_pid="" claim=""
for n in $(seq 140 199); do
  [ -e "/tmp/.X$n-lock" ] && continue
  mkdir "/tmp/kindred-xvfb-$n" 2>/dev/null || continue
  claim="/tmp/kindred-xvfb-$n"
  Xvfb ":$n" -screen 0 1080x1920x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && kill -0 "$xvfb_pid" 2>/dev/null; then break 2; fi
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  rmdir "$claim"
  xvfb_pid="" claim=""
done
[ -n "$xvfb_pid" ] || skip "no X server would start"
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rmdir "$claim"' EXIT

export DISPLAY=":$n"
# Software drawing and no sound card: the same pixels on every machine.
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# In an AddressSanitizer build, the leaks of the system's libraries are not ours.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp}
"$@"
