#!/usr/bin/env bash
# Builds the programs and runs the main job: the bundled pumping test (examples/pumpingtest), a
# transient batch run with result files for its labelled wells, run by the batch runner in a
# copy of the example under the build folder. Prints the calculation log, then where the
# results are. Exit status: that of the batch runner (0 when the run completed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
"$root/scripts/setup.sh" "$build"

run="$build/example-run/pumpingtest"
rm -rf "$run"
mkdir -p "$run"
cp "$root"/examples/pumpingtest/pumpingtest.{feb,fem,sto} "$run/"

set +e
(cd "$run" && "$build/src/cli/aquarond-batch" pumpingtest.feb) | tee "$run/pumpingtest-log.txt"
status=${PIPESTATUS[0]}
set -e

echo
echo "Results of the pumping test are in $run:"
for file in well.hds observation.hds well.flx after-pumping.fem after-recovery.h1 after-recovery.h2 pumpingtest-log.txt; do
  [[ -f "$run/$file" ]] && echo "  $file"
done
echo "(heads files: time in days, then the heads; see examples/pumpingtest/README.md)"
exit "$status"
