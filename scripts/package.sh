#!/usr/bin/env bash
# Builds the Debian package (cpack -G DEB), unpacks it into a scratch root and checks that the
# programs, the desktop entry, the file types, the icon, the man pages, the manual and the
# examples are where the desktop expects them. Prints the package's dependencies and sizes.
#   bash scripts/package.sh            (uses build/, configured as the README says)
#   BUILD_DIR=other bash scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}

# desktop-file-validate checks the desktop entry; it comes with Debian's desktop-file-utils.
if ! command -v desktop-file-validate >/dev/null; then
  if [ "$(id -u)" != 0 ]; then
    echo "package.sh: desktop-file-validate is missing: apt-get install desktop-file-utils" >&2
    exit 1
  fi
  apt-get install -y --no-install-recommends desktop-file-utils >/dev/null ||
    { apt-get update >/dev/null && apt-get install -y --no-install-recommends desktop-file-utils >/dev/null; }
fi

[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j2 --target aquarond aquarond-batch man_pages
rm -f "$build"/aquarond_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/aquarond_*.deb)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

failures=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
usr=$root/usr
check "the program /usr/bin/aquarond" test -x "$usr/bin/aquarond"
check "the runner /usr/bin/aquarond-batch" test -x "$usr/bin/aquarond-batch"
check "the desktop entry is valid" desktop-file-validate "$usr/share/applications/aquarond.desktop"
check "the desktop entry opens the four file types" \
  grep -q "MimeType=application/x-aquarond-project;application/x-aquarond-model;application/x-aquarond-network;application/x-aquarond-batch;" \
  "$usr/share/applications/aquarond.desktop"
check "the icon" test -s "$usr/share/icons/hicolor/scalable/apps/aquarond.svg"
check "the file types are valid shared-mime-info" update-mime-database "$usr/share/mime"
for extension in fpr fem fen feb; do
  check "*.$extension is a file type of the program" grep -q "aquarond.*:\*\.$extension$" "$usr/share/mime/globs2"
done
for page in aquarond aquarond-batch; do
  check "the man page $page(1)" sh -c "gzip -dc '$usr/share/man/man1/$page.1.gz' | grep -q '^\.TH'"
done
check "the runner's man page is its --help" sh -c "gzip -dc '$usr/share/man/man1/aquarond-batch.1.gz' | grep -q 'keep\\\\-going'"
check "the manual beside the program (../share/aquarond/doc/manual)" test -f "$usr/share/aquarond/doc/manual/index.md"
check "the file-format reference the manual links to" test -f "$usr/share/aquarond/doc/file-formats.md"
check "the examples" test -f "$usr/share/aquarond/examples/polder/polder.fpr"
check "the examples are read-only for users" sh -c "! find '$usr/share/aquarond/examples' -perm /022 | grep -q ."
check "the installed runner reads an installed example" \
  "$usr/bin/aquarond-batch" --summary "$usr/share/aquarond/examples/polder/polder.fpr"
check "the package depends on Qt's widgets and platform plugins" \
  sh -c "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6 && dpkg-deb -f '$deb' Depends | grep -q qt6-qpa-plugins"

echo
echo "Package:      $deb ($(du -k "$deb" | cut -f1) kB)"
echo "Depends:      $(dpkg-deb -f "$deb" Depends)"
echo "Manual:       $(du -sk "$usr/share/aquarond/doc" | cut -f1) kB installed ($(find "$usr/share/aquarond/doc/manual" -name '*.md' | wc -l) pages)"
echo "Examples:     $(du -sk "$usr/share/aquarond/examples" | cut -f1) kB installed"
if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
