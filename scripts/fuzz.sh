#!/usr/bin/env bash
# Fuzzes the restore of the saved state for a bounded time, with the fuzz
# target of the sanitizer build (scripts/test.sh builds it). Exits non-zero on
# any finding; the input that caused it is left in the artifacts directory.
#
#   scripts/fuzz.sh [SECONDS] [more libFuzzer options]
#
# The corpus grows in the build directory from one run to the next; the seeds
# are written afresh each time and the committed regression inputs are run
# first.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTORE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
seconds="${1:-60}"
shift || true

fuzzer="$build/tests/fuzz/vantore_state_fuzzer"
work="$build/fuzz"
mkdir -p "$work/corpus" "$work/artifacts"

. "$root/tests/sanitizers/options.sh"

"$build/tests/fuzz/vantore_state_seeds" "$work/seeds"

"$fuzzer" \
    -max_total_time="$seconds" \
    -timeout=10 \
    -rss_limit_mb=2048 \
    -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" \
    "$@" \
    "$work/corpus" "$work/seeds" "$root/tests/fuzz/regressions"
