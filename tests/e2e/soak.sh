#!/usr/bin/env bash
# Soak: the bot plays many levels headless. The run must end with exit 0,
# write no ERROR line to its log and, in an AddressSanitizer build, leak
# nothing; its resident memory at the last level may exceed the one after
# level 10 by at most 2% + 2 MB.
#
#   soak.sh BUILD_DIR              50 levels (the ctest entry "soak")
#   SOAK_LEVELS=1000 soak.sh build a long soak by hand (under a minute here)
set -u

build=${1:?usage: soak.sh BUILD_DIR}
levels=${SOAK_LEVELS:-50}
if [ ! -d "$build/assets/Levels" ]; then
  echo "skip: the build has no level packs"
  exit 77
fi
if [ "$levels" -le 10 ]; then
  echo "SOAK_LEVELS must be more than 10"
  exit 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# A small quarantine of freed memory: AddressSanitizer's default one fills for
# hundreds of megabytes and would read as growth. No effect on other builds.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=8}
"$build/kindred" --headless --autoplay "$levels" --seed 11 --data-dir "$data" 2>"$data/stderr" &
pid=$!

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null; }
# The figure at the end is the last one read before the game was gone.
rss_10="" rss_end="" sample=""
while kill -0 "$pid" 2>/dev/null; do
  sample=$(rss)
  [ -n "$sample" ] || break
  rss_end=$sample
  if [ -z "$rss_10" ] && [ "$(grep -c '^INFO  autoplay: won' "$data/stderr")" -ge 10 ]; then rss_10=$sample; fi
  sleep 0.01
done
wait "$pid"
status=$?

failed=0
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit code $status"
  failed=1
fi
won=$(grep -c '^INFO  autoplay: won' "$data/stderr")
if [ "$won" -ne "$levels" ]; then
  echo "FAIL: the bot won $won of $levels levels"
  failed=1
fi
if grep -q '^ERROR' "$data/kindred.log"; then
  echo "FAIL: error lines in kindred.log:"
  grep '^ERROR' "$data/kindred.log" | head -5
  failed=1
fi
if grep -q 'LeakSanitizer' "$data/stderr"; then
  echo "FAIL: leaks:"
  grep -A12 'LeakSanitizer' "$data/stderr" | head -40
  failed=1
fi
if [ -z "$rss_10" ] || [ -z "$rss_end" ]; then
  echo "FAIL: no memory figure after level 10 and at level $levels"
  failed=1
else
  limit=$((rss_10 + rss_10 / 50 + 2048))
  echo "soak: $levels levels, resident memory ${rss_10} kB after level 10, ${rss_end} kB at the end (limit ${limit} kB)"
  if [ "$rss_end" -gt "$limit" ]; then
    echo "FAIL: resident memory grew by $((rss_end - rss_10)) kB"
    failed=1
  fi
fi
if [ "$failed" -ne 0 ]; then
  echo "--- last lines of the log"
  tail -20 "$data/stderr"
fi
exit "$failed"
