#!/usr/bin/env bash
# Installs what the build and the program need (Debian packages only) and builds with CMake.
# Usage: scripts/setup.sh [--asan] [build-dir]
# Does nothing slow when everything is already installed and the build is up to date.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize=OFF
if [[ "${1:-}" == "--asan" ]]; then sanitize=ON; shift; fi
build="${1:-$root/build}"
[[ "$sanitize" == ON && $# -eq 0 ]] && build="$root/build-asan"

packages=(
  g++ cmake ninja-build pkg-config ccache clang-format
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev qt6-svg-dev qt6-image-formats-plugins
  libtiff-dev libjpeg-dev zlib1g-dev libpng-dev libeigen3-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils libgl1-mesa-dri fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 2)"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAQUAROND_SANITIZE="$sanitize"
fi
cmake --build "$build" -j "$jobs"
