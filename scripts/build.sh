#!/usr/bin/env bash
# Builds the VST3 bundle in Release and installs it in ~/.vst3, where Linux
# hosts look for a user's VST3 plug-ins.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTORE_BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --target vanTore_VST3

bundle="$build/vanTore_artefacts/Release/VST3/vanTore.vst3"
dest="${HOME}/.vst3"
mkdir -p "$dest"
rm -rf "$dest/vanTore.vst3"
cp -R "$bundle" "$dest/"
echo "Installed $dest/vanTore.vst3"
