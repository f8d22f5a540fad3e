#!/usr/bin/env bash
# Makes docs/main-window.png: the main window with the polder example after "&Go calculate" and a
# water balance of marked nodes, and docs/flow-window.png (below), drawn on a virtual X server
# (Xvfb) at 1280 x 720 pixels. Works on a copy of the example, so the bundled files stay as they
# are.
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
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_screenshot" "$work/polder.fpr" "$root/docs/main-window.png"
# docs/flow-window.png: the same example with a well at its centre, the heads in full colour with
# their legend and the flowlines traced back from the well with yearly marks (drawing mode).
rm -f "$work"/polder.#*
xvfb-run -a -s "-screen 0 1280x720x24" "$build/src/app/make_screenshot" "$work/polder.fpr" "$root/docs/flow-window.png" flow
