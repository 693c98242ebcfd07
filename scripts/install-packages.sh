#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again:
# only packages that are missing are installed.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config dpkg-dev debian-archive-keyring
    librubberband-dev
    libfreetype-dev libfontconfig1-dev fonts-dejavu-core
    libasound2-dev libx11-dev libxcomposite-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libgl-dev
    zlib1g-dev libpng-dev libjpeg-dev
    libgtest-dev libbenchmark-dev
    clang-14 libclang-rt-14-dev lld-14 llvm-14
    xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != "installed" ]; then
        missing+=("$p")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
