#!/usr/bin/env bash
# Installs the build into a scratch prefix and proves the installed game is
# whole and runs from any folder: the binaries, every staged resource, the
# desktop entry and its icon; the version; headless runs that find their
# resources through <prefix>/share/kindred and log no error, nor any
# warning the build's own game does not give; and, as a control, a copy
# without share/ that does complain.
#
# usage: install_test.sh BUILD_DIR VERSION APP_ID [CMAKE]
set -euo pipefail

build=$(cd "$1" && pwd)
version=$2
id=$3
cmake=${4:-cmake}

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kindred-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; echo "FAIL: cmake --install" >&2; exit 1; }

for exe in games/kindred bin/kindred-tool; do
  [ -x "$prefix/$exe" ] || fail "$exe is not installed"
done

# share/kindred is the staged tree, file for file, less the content sources.
staged=$build/assets
(cd "$staged" && find . -type f ! -path './source/*' ! -path ./README.md | sort) >"$scratch/staged.txt"
(cd "$prefix/share/kindred" && find . -type f | sort) >"$scratch/installed.txt"
if ! diff "$scratch/staged.txt" "$scratch/installed.txt" >"$scratch/tree.diff"; then
  fail "share/kindred differs from the staged resources (< staged only, > installed only):"
  cat "$scratch/tree.diff" >&2
fi
while read -r file; do
  [ -f "$prefix/share/kindred/$file" ] || continue
  cmp -s "$staged/$file" "$prefix/share/kindred/$file" || fail "share/kindred/$file differs from the staged file"
done <"$scratch/staged.txt"
for needed in Languages/values/values.txt Atlases/ImgBasePack.json Atlases/ImgBasePack.png Audio/menu.ogg \
              Fonts/NotoSans-Regular.ttf Settings/links.txt Animations/ColumnComplete.json; do
  [ -f "$prefix/share/kindred/$needed" ] || fail "share/kindred/$needed is missing"
done
[ ! -e "$prefix/share/kindred/source" ] || fail "share/kindred/source is installed"

# The desktop entry: one group, well-formed lines, the launcher's keys.
desktop=$prefix/share/applications/$id.desktop
if [ ! -f "$desktop" ]; then
  fail "share/applications/$id.desktop is missing"
else
  [ "$(head -n 1 "$desktop")" = "[Desktop Entry]" ] || fail "the desktop entry does not open with [Desktop Entry]"
  if grep -vnE '^(#.*|\[Desktop Entry\]|[A-Za-z0-9-]+(\[[A-Za-z_@]+\])?=.*)?$' "$desktop" >&2; then
    fail "the desktop entry has malformed lines (above)"
  fi
  for line in Type=Application Name=Kindred Exec=kindred Icon=$id Terminal=false StartupWMClass=kindred 'Categories=Game;LogicGame;'; do
    grep -qxF "$line" "$desktop" || fail "the desktop entry lacks $line"
  done
  for key in 'Comment' 'Comment[de]' 'Comment[fr]' 'Comment[it]' 'Comment[es]' 'Comment[pt]'; do
    grep -qE "^$(printf '%s' "$key" | sed 's/[][]/\\&/g')=.+" "$desktop" || fail "the desktop entry lacks $key"
  done
  dupes=$(grep -oE '^[^#=]+=' "$desktop" | sort | uniq -d)
  [ -z "$dupes" ] || fail "the desktop entry repeats keys: $dupes"
fi

# The icons: PNGs of their own size (the IHDR chunk's width and height).
for side in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${side}x${side}/apps/$id.png
  if [ ! -f "$icon" ]; then
    fail "the ${side}x${side} icon is not installed"
    continue
  fi
  signature=$(od -An -tx1 -N8 "$icon" | tr -d ' \n')
  size=$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
  [ "$signature" = 89504e470d0a1a0a ] || fail "the ${side}x${side} icon is not a PNG"
  [ "$size" = "$side $side" ] || fail "the ${side}x${side} icon is $size"
done

# Runs from a folder with no resources, with a fresh home so that the
# default preference and data folders are used and nothing of the real
# user's is touched. Every line of output and of the log is kept.
elsewhere=$scratch/elsewhere
mkdir -p "$elsewhere"
run_game() {  # name exe args...
  local name=$1 exe=$2
  shift 2
  local home=$scratch/home-$name
  mkdir -p "$home"
  local status=0
  (cd "$elsewhere" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy \
    "$exe" "$@" >"$scratch/$name.out" 2>"$scratch/$name.err") || status=$?
  local log=$home/.local/share/kindred/kindred.log
  [ -f "$log" ] && cp "$log" "$scratch/$name.log"
  return $status
}
problems() {  # name: the error and warning lines of a run, one of each
  cat "$scratch/$1.err" "$scratch/$1.log" 2>/dev/null | grep -E '^(ERROR|WARN)' | sort -u || true
}
# The lines of a run that the same run of the build's own game, with its
# resources beside it, does not log: every error, and the warnings the game
# does not give anyway (it warns of some things in normal play). Resource
# paths are compared as <assets>.
new_problems() {  # name
  problems "$1" | sed "s#$prefix/share/kindred#<assets>#g" >"$scratch/$1.problems"
  problems "built-$1" | sed "s#$build/assets#<assets>#g" >"$scratch/built-$1.problems"
  grep '^ERROR' "$scratch/$1.problems"
  grep '^WARN' "$scratch/$1.problems" | grep -vxFf "$scratch/built-$1.problems"
  true
}

out=$(cd "$elsewhere" && "$prefix/games/kindred" --version) || fail "kindred --version exits with an error"
[ "$out" = "kindred $version" ] || fail "kindred --version printed '$out', not 'kindred $version'"

for run in "plain --headless --frames 120" "gallery --headless --gallery --frames 120"; do
  set -- $run
  name=$1
  shift
  run_game "built-$name" "$build/kindred" "$@" || true
  if ! run_game "$name" "$prefix/games/kindred" "$@"; then
    fail "kindred $* from $elsewhere exits with an error:"
    cat "$scratch/$name.err" >&2
  fi
  found=$(new_problems "$name")
  [ -z "$found" ] || fail "kindred $* logged problems:
$found"
done

(cd "$elsewhere" && "$prefix/bin/kindred-tool" lang show "$prefix/share/kindred/Languages/values/values.txt" >/dev/null) ||
  fail "the installed kindred-tool cannot read the installed translations"

# Control: the same binary without share/ beside it must notice. Only a
# build that writes a log can say so; one that writes none has nothing to
# check yet.
mkdir -p "$scratch/bare/bin"
cp "$prefix/games/kindred" "$scratch/bare/bin/"
run_game bare "$scratch/bare/bin/kindred" --headless --gallery --frames 120 || true
if [ -f "$scratch/gallery.log" ]; then
  problems bare | grep -qF "$scratch/bare/share/kindred" ||
    fail "a game without share/kindred logged no complaint naming $scratch/bare/share/kindred"
else
  echo "note: this build writes no log, so the control run proves nothing yet"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install test: $(wc -l <"$scratch/installed.txt") resource files installed and found from $elsewhere"
