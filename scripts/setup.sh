#!/usr/bin/env bash
# Puts everything the build needs in place: Debian's packages, then JUCE.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/install-packages.sh"
"$here/fetch-juce.sh"
