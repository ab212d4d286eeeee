#!/usr/bin/env bash
# Builds tarsk and runs the whole test suite twice: in the normal build and in
# a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc 2>/dev/null || echo 2)"

scripts/setup.sh build
(cd build && ctest --output-on-failure -j "$jobs")

scripts/setup.sh build-sanitize -DTARSK_SANITIZE=ON
# Entries, tokens and annotations refer to each other by design and are
# released only when the process ends, so leak detection stays off.
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs")
