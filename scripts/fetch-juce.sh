#!/usr/bin/env bash
# Fetches Debian's source package of JUCE 8 (with Debian's patches applied) into
# third_party/juce, then applies the fixes in patches/, unless that tree is there
# already. A tree made with another set of fixes is fetched afresh.
#
# The machine's own apt setup is left alone: a private apt configuration under
# third_party/.apt has its own sources list (a deb-src line for the suite below),
# state and cache. The mirror is the one this machine is configured with, and apt
# checks the archive's signatures against Debian's keyring.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dest="$root/third_party/juce"
suite="${JUCE_DEBIAN_SUITE:-trixie}"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

juce_major_version() {
    sed -n 's/^#define JUCE_MAJOR_VERSION[[:space:]]*\([0-9]*\).*/\1/p' \
        "$1/modules/juce_core/system/juce_StandardHeader.h" 2>/dev/null
}

# Our fixes to the framework, applied in name order on top of Debian's.
patches=("$root"/patches/*.patch)
patch_stamp="$(cat "${patches[@]}" | sha256sum | cut -d ' ' -f 1)"
stamp_file=.vantore-patches

if [ "$(juce_major_version "$dest")" = "8" ] && [ "$(cat "$dest/$stamp_file" 2>/dev/null)" = "$patch_stamp" ]; then
    exit 0
fi

# The first Debian archive URI among the machine's configured sources (deb822
# .sources files first, then the one-line format), skipping the security archive.
configured_mirror() {
    local uri=""
    if compgen -G "/etc/apt/sources.list.d/*.sources" >/dev/null; then
        uri="$(awk 'tolower($1) == "uris:" { for (i = 2; i <= NF; i++) print $i }' \
                   /etc/apt/sources.list.d/*.sources | grep -v -- '-security' | head -n 1 || true)"
    fi
    if [ -z "$uri" ]; then
        uri="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
                 | sed -e 's/#.*//' -e 's/\[[^]]*\]//' \
                 | awk '$1 == "deb" || $1 == "deb-src" { print $2 }' \
                 | grep -v -- '-security' | head -n 1 || true)"
    fi
    printf '%s\n' "$uri"
}

mirror="$(configured_mirror)"
if [ -z "$mirror" ]; then
    echo "fetch-juce: no Debian mirror found in /etc/apt/sources.list*" >&2
    exit 1
fi
if [ ! -r "$keyring" ]; then
    echo "fetch-juce: $keyring is missing (install debian-archive-keyring)" >&2
    exit 1
fi

aptdir="$root/third_party/.apt"
rm -rf "$aptdir"
mkdir -p "$aptdir/etc/sources.list.d" "$aptdir/etc/preferences.d" "$aptdir/state/lists/partial" \
         "$aptdir/cache/archives/partial" "$aptdir/work"
echo "deb-src [signed-by=$keyring] $mirror $suite main" > "$aptdir/etc/sources.list"
touch "$aptdir/state/status"

apt_opts=(
    -o "Dir::Etc::SourceList=$aptdir/etc/sources.list"
    -o "Dir::Etc::SourceParts=$aptdir/etc/sources.list.d"
    -o "Dir::Etc::Preferences=$aptdir/etc/preferences"
    -o "Dir::Etc::PreferencesParts=$aptdir/etc/preferences.d"
    -o "Dir::State=$aptdir/state"
    -o "Dir::State::status=$aptdir/state/status"
    -o "Dir::Cache=$aptdir/cache"
    -o "APT::Sandbox::User=root"
    -o "Debug::NoLocking=1"
)

echo "fetch-juce: reading the $suite source index"
apt-get "${apt_opts[@]}" -qq update

version="$(apt-cache "${apt_opts[@]}" showsrc juce | awk '/^Version:/ { print $2 }' \
             | grep -E '^([0-9]+:)?8\.' | sort -u \
             | while read -r v; do echo "$v"; done \
             | { newest=""; while read -r v; do
                   if [ -z "$newest" ] || dpkg --compare-versions "$v" gt "$newest"; then newest="$v"; fi
                 done; echo "$newest"; })"
if [ -z "$version" ]; then
    echo "fetch-juce: the $suite suite carries no JUCE 8 source package" >&2
    exit 1
fi

echo "fetch-juce: fetching juce $version"
(cd "$aptdir/work" && apt-get "${apt_opts[@]}" -qq source "juce=$version")

unpacked="$(find "$aptdir/work" -mindepth 1 -maxdepth 1 -type d -name 'juce-*' | head -n 1)"
if [ -z "$unpacked" ] || [ "$(juce_major_version "$unpacked")" != "8" ]; then
    echo "fetch-juce: the unpacked source is not JUCE 8.x" >&2
    exit 1
fi

for p in "${patches[@]}"; do
    echo "fetch-juce: applying $(basename "$p")"
    patch -p1 --batch --forward --quiet -d "$unpacked" < "$p"
done
echo "$patch_stamp" > "$unpacked/$stamp_file"

rm -rf "$dest"
mv "$unpacked" "$dest"
rm -rf "$aptdir"
echo "fetch-juce: JUCE $version is in $dest"
