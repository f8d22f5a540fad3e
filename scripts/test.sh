#!/usr/bin/env bash
# Checks the direction of the includes, builds everything, checks the formatting and runs every
# test, then builds the unit tests alone under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

echo "== Include directions"
"$root/scripts/check-deps.sh" "$root"

echo "== Build"
"$root/scripts/setup.sh" "$root/build"
echo "== Format"
"$root/scripts/check-format.sh"
echo "== Tests"
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

echo "== Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan="$root/build-asan"
if [[ ! -f "$asan/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAQUAROND_SANITIZE=ON \
        -DAQUAROND_BUILD_GUI=OFF -DAQUAROND_BUILD_BENCHMARKS=OFF
fi
cmake --build "$asan" -j "$jobs" --target unit_tests
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest -L unit --output-on-failure -j "$jobs")
