#!/usr/bin/env bash
# Checks the direction of the includes, builds everything, checks the formatting and runs every
# test, then builds the unit tests alone under AddressSanitizer and UndefinedBehaviorSanitizer and
# runs them again, runs every fuzz target a few seconds (scripts/fuzz.sh --ci), and runs the tests
# that use threads under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"

# step TITLE: the heading of a step, with the time since the start.
step() { printf '== %s (at %dm%02ds)\n' "$1" $((SECONDS / 60)) $((SECONDS % 60)); }

step "Include directions"
"$root/scripts/check-deps.sh" "$root"

step "Build"
"$root/scripts/setup.sh" "$root/build"
step "Format"
"$root/scripts/check-format.sh"
step "Tests"
(cd "$root/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")

step "Unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
asan="$root/build-asan"
if [[ ! -f "$asan/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DAQUAROND_SANITIZE=ON \
        -DAQUAROND_BUILD_GUI=OFF -DAQUAROND_BUILD_BENCHMARKS=OFF
fi
cmake --build "$asan" -j "$jobs" --target unit_tests
(cd "$asan" && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
   ctest -L unit --output-on-failure -j "$jobs")

step "Fuzz targets, a few seconds each"
"$root/scripts/fuzz.sh" --ci "${AQUAROND_FUZZ_SECONDS:-5}"

step "Tests that use threads under ThreadSanitizer"
tsan="$root/build-tsan"
if [[ ! -f "$tsan/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAQUAROND_TSAN=ON \
        -DAQUAROND_BUILD_BENCHMARKS=OFF >/dev/null
fi
# The run controller and the solver on a worker thread (the body the calculation window's worker
# runs: Execute, with Run, Pause and Terminate from another thread), and the batch runner's stop
# path (a signal while a program of DOS runs).
cmake --build "$tsan" -j "$jobs" --target unit_run unit_calc aquarond-batch cli_tests
(cd "$tsan" && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
   ctest --output-on-failure -j "$jobs" \
         -R '^(unit_run\.|unit_calc\.|cli\.Runner\.AStopSignal|cli\.BatchFolder\.AStopRequest)')
step "Done"
