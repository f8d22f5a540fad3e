#!/usr/bin/env bash
# Checks that every tracked C++ file is formatted as .clang-format says (clang-format 14, the
# Debian package clang-format) and lists the files that are not.
# Usage: scripts/check-format.sh   (exit status 1 when a file differs; fix with clang-format -i)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

format=""
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" > /dev/null; then format="$candidate"; break; fi
done
if [[ -z "$format" ]]; then
  echo "check-format: clang-format is not installed (Debian package clang-format)" >&2
  exit 1
fi

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "$format" --style=file --dry-run -Werror 2> "$log" || status=$?
mapfile -t differ < <(grep -E '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' "$log" | cut -d: -f1 | sort -u)

if ((${#differ[@]})); then
  echo "check-format: ${#differ[@]} file(s) differ from .clang-format (clang-format -i <file> fixes them):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
if ((status)); then
  cat "$log" >&2
  echo "check-format: $format failed" >&2
  exit 1
fi
echo "check-format: every C++ file follows .clang-format"
