# Shared by scripts/setup-web and scripts/web/build: where the browser
# build's toolchain and libraries live, and how to run a command there.
#   $KINDRED_WEB_DEPS  the cache folder (default build-web/deps)
#   $deps/trixie       the chroot with emscripten
#   /kindred-web/prefix-KEY inside it: the libraries, KEY naming the recipe
#                      (build-deps.sh) that built them, so that a changed
#                      recipe builds afresh beside an older cache
#   /kindred-web/clone-KEY: one clone's copy of the sources and its build,
#                      so that clones sharing the cache do not meet
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
deps=${KINDRED_WEB_DEPS:-$root/build-web/deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
jobs=${JOBS:-$(nproc)}
chroot_dir=$deps/trixie
work=$chroot_dir/kindred-web
recipe_key=$(sha256sum "$root/scripts/web/build-deps.sh" | cut -c1-12)
prefix=/kindred-web/prefix-$recipe_key
clone=/kindred-web/clone-$(echo "$root" | sha256sum | cut -c1-12)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
in_chroot() { $sudo chroot "$chroot_dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
