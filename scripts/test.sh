#!/usr/bin/env bash
# Builds everything and runs the whole test suite: the Release build's tests,
# then the same code and tests built with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a bounded fuzz run of the state restore.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTORE_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/setup.sh"

# The editor tests need an X display; without one, run a private Xvfb.
if [ -z "${DISPLAY:-}" ]; then
    for n in $(seq 90 130); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
    done
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export DISPLAY="$display"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" --parallel "$jobs"
ctest --test-dir "$build" --output-on-failure --parallel "$jobs"

# The sanitizer build has a directory of its own. The long-running tests
# (label "long") and the allocation tests, whose counter cannot work beside the
# sanitizer's own allocator, are left to the Release run above.
sanitize_build="${VANTORE_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
cmake -S "$root" -B "$sanitize_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTORE_SANITIZE=ON
cmake --build "$sanitize_build" --parallel "$jobs"
(
    . "$root/tests/sanitizers/options.sh"
    ctest --test-dir "$sanitize_build" --output-on-failure --parallel "$jobs" --label-exclude long \
          --exclude-regex 'Allocat|^View'

    # The plug-in's window opens X11 through libraries that the framework loads
    # and unloads at run time; what those keep until exit is reported as leaks
    # from modules no longer there, which no suppression can name. The window
    # tests run with every check but the leak check.
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
        ctest --test-dir "$sanitize_build" --output-on-failure --parallel "$jobs" --tests-regex '^View'
)

# A fixed seed and number of runs make the CI run repeatable; scripts/fuzz.sh
# on its own explores for as long as it is given.
VANTORE_SANITIZE_BUILD_DIR="$sanitize_build" "$root/scripts/fuzz.sh" "${VANTORE_FUZZ_SECONDS:-300}" \
    -seed=1 -runs="${VANTORE_FUZZ_RUNS:-1000}"
