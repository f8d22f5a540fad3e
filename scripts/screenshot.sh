#!/usr/bin/env bash
# Makes, drawn on a virtual X server (Xvfb) at 1280 x 720 pixels: docs/main-window.png (the main
# window with the polder example after "&Go calculate" and a water balance of marked nodes),
# docs/calc-options.png (the two pages of the "Calculation options" window), docs/flow-window.png
# (below), docs/time-curves.png (the time curves of the pumping test), docs/grid-generator.png
# (the grid generator's example), docs/mesh-generator.png (the mesh generator's example) and the
# pictures named below where they are made. Works on copies of the examples, so the bundled files
# stay as they are.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
"$root/scripts/setup.sh" "$build"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$root"/examples/polder/* "$work/"
# The virtual display needs a runtime folder of its own; the user's settings are not touched.
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_screenshot" "$work/polder.fpr" "$root/docs/main-window.png" \
  "$root/docs/calc-options.png"
# docs/flow-window.png: the same example with a well at its centre, the heads in full colour with
# their legend and the flowlines traced back from the well with yearly marks (drawing mode).
rm -f "$work"/polder.#*
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_screenshot" "$work/polder.fpr" "$root/docs/flow-window.png" flow
# docs/flowlines-3d.png: the same with the lines started at three depths of the aquifer; with the
# layer thicknesses of the example they go through the layer stack, coloured by aquifer.
rm -f "$work"/polder.#*
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_screenshot" "$work/polder.fpr" "$root/docs/flowlines-3d.png" \
  layers

# docs/time-curves.png: the time-curve window on the observation file of the pumping test, run
# by the batch runner in a copy of the example.
curves="$work/pumpingtest"
mkdir -p "$curves"
cp "$root"/examples/pumpingtest/pumpingtest.{feb,fem,sto} "$curves/"
(cd "$curves" && "$build/src/cli/aquarond-batch" pumpingtest.feb > /dev/null)
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_curve_screenshot" "$curves/observation.hds" \
  "$root/docs/time-curves.png"

# docs/viewer.png: the three-dimensional viewer on the polder example after a calculation.
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_viewer_screenshot" "$work/polder.fpr" "$root/docs/viewer.png"

# docs/grid-generator.png: the grid generator's example input generated to the end.
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_grid_screenshot" "$root/docs/grid-generator.png"
# docs/mesh-generator.png: the mesh generator's example input, its graded mesh.
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_grid_screenshot" "$root/docs/mesh-generator.png" mesh

# docs/profile.png: the polder example with a well at its centre, the head contours and the
# profile of the heads along a line through the well.
rm -f "$work"/polder.#*
cp "$root"/examples/polder/* "$work/"
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_profile_screenshot" "$work/polder.fpr" "$root/docs/profile.png"

# docs/optimization-results.png: the results of fitting the calibration example ("Parameters"),
# grabbed by the window test of fitting when it is asked to.
(cd "$build" && QT_QPA_PLATFORM=offscreen AQUAROND_EXAMPLES="$root/examples" \
  AQUAROND_OPTIMIZATION_SCREENSHOT="$root/docs/optimization-results.png" \
  ./tests/gui/gui_OptimizationWindowTest theExampleIsFittedAndAccepted > /dev/null)

# docs/backgrounds.png: the polder example after a calculation in drawing mode, over a picture and
# a DXF drawing the program writes beside the copy, with the map grid and the flow vectors.
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_background_screenshot" "$work/polder.fpr" \
  "$root/docs/backgrounds.png"
