#!/usr/bin/env bash
# The Debian package, built into a scratch folder and unpacked there: its
# name and fields, Depends from the binaries' libraries, every file a desktop
# needs, stripped binaries, the man pages against --help, the desktop entry
# and the software-centre metadata through their validators, and the
# unpacked game running headless on its own resources. Exits 77 (skipped)
# where the packaging tools are missing, 1 then under CI.
#
# usage: package_test.sh BUILD_DIR VERSION APP_ID [CPACK]
set -uo pipefail

build=$(cd "$1" && pwd)
version=$2
id=$3
cpack=${4:-cpack}

for tool in dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli readelf "$cpack"; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    if [ -n "${CI:-}" ]; then echo "FAILED under CI: $tool is not installed (scripts/setup installs it)"; exit 1; fi
    echo "skip: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/kindred-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# gzip, not the package's xz: the same files in a sixth of the time.
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip \
     >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  echo "FAIL: cpack could not build the package" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
deb=$scratch/out/kindred_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$scratch/out" >&2; echo "FAIL: no kindred_${version}_${arch}.deb" >&2; exit 1; }

[ "$(dpkg-deb -f "$deb" Package)" = kindred ] || fail "the package is not called kindred"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in the games section"
depends=$(dpkg-deb -f "$deb" Depends)
has() { [[ ", $1," == *", $2 "* || ", $1," == *", $2,"* ]]; }
# SDL is built into the game: what it opens at run time is named by hand.
for lib in libc6 libpng16-16 libstdc++6 libdeflate0 libvorbisfile3 libfreetype6 libharfbuzz0b libx11-6 libxext6; do
  has "$depends" "$lib" || fail "Depends lacks $lib: $depends"
done
[[ "$depends" != *libsdl2* ]] || fail "Depends names the system SDL, which the game no longer loads: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
for lib in libwayland-client0 "libpulse0 | libpipewire-0.3-0 | libasound2"; do
  has "$recommends" "$lib" || fail "Recommends lacks $lib: $recommends"
done

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for file in usr/games/kindred usr/bin/kindred-tool usr/share/kindred/Levels/easy.json \
            "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
            usr/share/man/man6/kindred.6.gz usr/share/man/man1/kindred-tool.1.gz \
            usr/share/doc/kindred/copyright usr/share/doc/kindred/changelog.gz; do
  [ -f "$root/$file" ] || fail "/$file is not in the package"
done
for exe in games/kindred bin/kindred-tool; do
  if readelf -S --wide "$root/usr/$exe" | grep -qE '\.(symtab|debug_info) '; then fail "/usr/$exe is not stripped"; fi
done

# Every size a desktop asks for, each a PNG of its own size.
for size in 16 24 32 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$icon" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  read -r w h < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "0 0")' "$icon")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is $w x $h"
done

# The validators say nothing about files they are happy with.
if ! out=$(desktop-file-validate "$root/usr/share/applications/$id.desktop" 2>&1) || [ -n "$out" ]; then
  fail "desktop-file-validate: $out"
fi
if ! out=$(appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/$id.metainfo.xml" 2>&1); then
  fail "appstreamcli validate: $out"
fi
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"
grep -qxF "StartupWMClass=kindred" "$root/usr/share/applications/$id.desktop" || fail "the desktop entry has no StartupWMClass=kindred"

# The man pages hold every option and command the programs' --help gives.
for page in "games/kindred man6/kindred.6.gz" "bin/kindred-tool man1/kindred-tool.1.gz"; do
  set -- $page
  [ -f "$root/usr/share/man/$2" ] || continue
  text=$(gzip -dc "$root/usr/share/man/$2" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
  for word in $("$root/usr/$1" --help | grep -oE '^  [a-z-]+( [a-z]+)?' | sed 's/^ *//; s/ .*//' | sort -u); do
    grep -qF -- "$word" <<<"$text" || fail "man page $2 lacks '$word' of $1 --help"
  done
done

# The unpacked game finds its resources in ../share/kindred and plays.
out=$("$root/usr/games/kindred" --version) || fail "the packaged kindred --version fails"
[ "$out" = "kindred $version" ] || fail "the packaged kindred --version says '$out'"
home=$scratch/home
mkdir -p "$home"
if ! (cd "$scratch" && env -u XDG_CONFIG_HOME -u XDG_DATA_HOME HOME="$home" SDL_AUDIODRIVER=dummy \
      "$root/usr/games/kindred" --headless --autoplay 2 --frames 3000 >"$scratch/run.out" 2>&1); then
  cat "$scratch/run.out" >&2
  fail "the packaged game exits with an error"
fi
if grep -h '^ERROR' "$scratch/run.out" "$home/.local/share/kindred/kindred.log" 2>/dev/null >&2; then
  fail "the packaged game logged errors (above)"
fi
grep -qF "autoplay: won 2 of 2" "$scratch/run.out" || fail "the packaged game did not win its two levels"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB; Depends: $depends"
