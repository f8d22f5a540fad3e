#!/usr/bin/env bash
# Builds the programs and runs the main job of the batch runner on the bundled example.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
"$root/build/src/cli/aquarond-batch" --summary "$root/examples/rectangle/rectangle.fen" --aquifers 2
