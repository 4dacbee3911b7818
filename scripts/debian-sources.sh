# Shared by scripts/setup-web and scripts/build-sdl: Debian bookworm's source
# packages of the libraries we build ourselves, fetched from the host's own
# mirror through a private apt folder, so the fetch needs no root and leaves
# the host's apt state alone.
#   debian_mirror                     the mirror the host already uses
#   fetch_debian_sources APT DEST PKG...  unpacks into DEST (patches applied)
#                                     each PKG not there yet, with APT as
#                                     apt's folder; nothing to do, no network
# Writes into DEST go through $sudo when the caller sets it (a root-owned
# chroot).

debian_mirror() {
    local mirror=${KINDRED_DEBIAN_MIRROR:-}
    if [ -z "$mirror" ]; then
        mirror=$(grep -hoE '^(URIs:|deb) *(\[[^]]*\] *)?https?://[^ ]*/debian/?( |$)' \
            /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -1 | grep -oE 'https?://[^ ]*' || true)
    fi
    echo "${mirror:-http://deb.debian.org/debian}"
}

fetch_debian_sources() {
    local apt=$1 dest=$2
    shift 2
    # What is not unpacked yet: every package the first time, later only
    # those the caller's list gained.
    local wanted=("$@") p
    if [ -f "$dest/.complete" ]; then
        wanted=()
        for p in "$@"; do
            compgen -G "$dest/$p-[0-9]*" >/dev/null || wanted+=("$p")
        done
    fi
    [ ${#wanted[@]} -gt 0 ] || return 0
    echo "fetching the Debian source packages of ${wanted[*]}"
    local mirror
    mirror=$(debian_mirror)
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" >"$apt/sources.list"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" update -qq
    rm -rf "$apt/download" && mkdir -p "$apt/download"
    (cd "$apt/download" && apt-get "${opts[@]}" source -qq --download-only "${wanted[@]}" >/dev/null)
    if [ ! -f "$dest/.complete" ]; then ${sudo:-} rm -rf "$dest" && ${sudo:-} mkdir -p "$dest"; fi
    local dsc
    for dsc in "$apt/download"/*.dsc; do
        (cd "$dest" && ${sudo:-} dpkg-source -q -x "$dsc" >/dev/null 2>&1) || { echo "cannot unpack $dsc" >&2; return 1; }
    done
    ${sudo:-} rm -f "$dest"/*.tar.* "$dest"/*.asc
    rm -rf "$apt/download"
    ${sudo:-} touch "$dest/.complete"
}
