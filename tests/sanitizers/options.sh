# Sanitizer run-time options for the sanitizer build's tests and fuzz runs;
# sourced by the scripts that run them.
sanitizers_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# Stop at the first error with a full, symbolised stack trace. A test whose
# memory grows past 4 GB is stopped too, before it can exhaust the machine.
export ASAN_OPTIONS="strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:hard_rss_limit_mb=4096"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_SYMBOLIZER_PATH="$(command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)"
