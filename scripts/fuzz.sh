#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ and runs each of them.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]   long runs: SECONDS per target (default 600), one after
#                                           the other; the corpus grows in build-fuzz/corpus/<target>/
#                                           (outside the repository) and is kept between runs
#   scripts/fuzz.sh --ci [SECONDS]          the test command's slice: every regression input once,
#                                           then SECONDS per target (default 5), two targets at a
#                                           time, from the seeds into a fresh corpus
#
# Every target starts from its seeds (build-fuzz/fuzz-seeds/<target>/: examples/, tests/fixtures/
# and fuzz/seeds/) and its regression inputs (fuzz/regressions/<target>/). A crash, a hang (an
# input that takes longer than 10 s), a leak or a broken round-trip property stops the target and
# leaves the input in build-fuzz/artifacts/<target>/; make it a regression input there. The exit
# status is 1 when any target failed. After each run a line tells the executions per second and
# the executions reached.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
ci=0
if [[ "${1:-}" == "--ci" ]]; then ci=1; shift; fi
seconds="${1:-$([[ $ci == 1 ]] && echo 5 || echo 600)}"
[[ $# -gt 0 ]] && shift
jobs="$(nproc 2>/dev/null || echo 2)"

if [[ ! -f "$build/CMakeCache.txt" ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DAQUAROND_FUZZ=ON "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs" --target fuzz_targets

mapfile -t targets < <(if [[ $# -gt 0 ]]; then printf '%s\n' "$@"; else cat "$build/fuzz-targets.txt"; fi)
options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1)

# run_target NAME: runs one target, prints its summary line; fails when the target failed.
run_target() {
  local name="$1" program="$build/fuzz/$1" regressions="$root/fuzz/regressions/$1"
  local artifacts="$build/artifacts/$name" log="$build/logs/$name.log" corpus
  mkdir -p "$artifacts" "$build/logs"
  if [[ -d "$regressions" ]] && compgen -G "$regressions/*" >/dev/null; then
    if ! "$program" "${options[@]}" "$regressions"/* >"$log" 2>&1; then
      echo "$name: a regression input fails again (see $log)"; return 1
    fi
  fi
  if [[ $ci == 1 ]]; then
    corpus="$(mktemp -d)"
  else
    corpus="$build/corpus/$name"; mkdir -p "$corpus"
  fi
  local inputs=("$corpus" "$build/fuzz-seeds/$name") status=0
  [[ -d "$regressions" ]] && inputs+=("$regressions")
  "$program" "${options[@]}" -max_total_time="$seconds" -artifact_prefix="$artifacts/" "${inputs[@]}" \
    >"$log" 2>&1 || status=$?
  [[ $ci == 1 ]] && rm -rf "$corpus"
  local runs speed
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  if [[ $status -ne 0 ]]; then
    echo "$name: FAILED after ${runs:-?} executions; input and report in $artifacts, $log"
    grep -m3 -E "ERROR|property broken|runtime error" "$log" || true
    return 1
  fi
  printf '%-22s %10s executions  %8s per second  (%s s)\n' "$name" "${runs:-?}" "${speed:-?}" "$seconds"
}
export -f run_target
export build root ci seconds
export options_text="${options[*]}"

failed=0
if [[ $ci == 1 ]]; then
  # Two at a time: the slice stays short on a machine of two cores.
  printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'options=($options_text); run_target {}' || failed=1
else
  for name in "${targets[@]}"; do run_target "$name" || failed=1; done
fi
exit $failed
