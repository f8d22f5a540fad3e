#!/usr/bin/env bash
# Checks that includes follow the direction of the dependencies and names every file and line that
# does not:
#   - src/core includes no Qt header and nothing from the Qt layers;
#   - inside src/core no folder includes a folder above it (order below, low to high);
#   - src/platform includes nothing from src/gui, src/ui or src/app;
#   - src/gui includes nothing from src/ui or src/app;
#   - src/ui includes nothing from src/app.
# Core headers are included as paths relative to src/core ("model/TModel.h"); headers of the Qt
# layers by bare name ("TfrmMain.h"), which is looked up in the folders that hold it.
# Usage: scripts/check-deps.sh [source-root]   (exit status 1 when something is wrong)
set -euo pipefail

root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
src="$root/src"

# Core folders from low to high. A folder may include its own files and those of lower folders.
core_order=(support options model files network calc calc/balance calc/formula calc/results calc/run tables interpolate mapview flow charts optimize)
declare -A core_rank=()
for i in "${!core_order[@]}"; do core_rank[${core_order[$i]}]=$i; done

# The Qt layers from low to high, with the layers each may not include.
declare -A forbidden=([platform]="gui ui app" [gui]="ui app" [ui]="app" [cli]="gui ui app")

# Which layer holds a header, by path relative to its layer folder and by bare name.
declare -A layer_of_path=() layer_of_name=()
for layer in platform gui ui app cli; do
  [[ -d "$src/$layer" ]] || continue
  while IFS= read -r -d '' file; do
    rel="${file#"$src/$layer/"}"
    layer_of_path[$rel]+="$layer "
    name="${file##*/}"
    [[ "$rel" == "$name" ]] || layer_of_name[$name]+="$layer "
  done < <(find "$src/$layer" -type f \( -name '*.h' -o -name '*.hpp' \) -print0)
done

# Sets `folder` to the core folder of a path relative to src/core ("calc/results/X.h" ->
# calc/results); deeper folders count as the nearest folder the order names.
core_folder() {
  folder="${1%/*}"
  [[ "$folder" == "$1" ]] && folder=""
  while [[ -n "$folder" && -z "${core_rank[$folder]+x}" && "$folder" == */* ]]; do folder="${folder%/*}"; done
  return 0
}

include_pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
errors=0
report() {
  echo "$1: $2" >&2
  errors=$((errors + 1))
}
declare -A unplaced=()

while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  line="${rest%%:*}"
  text="${rest#*:}"
  [[ "$text" =~ $include_pattern ]] || continue
  bracket="${BASH_REMATCH[1]}"
  target="${BASH_REMATCH[2]}"
  rel="${file#"$src/"}"
  layer="${rel%%/*}"
  where="src/$rel:$line"

  if [[ "$layer" == core ]]; then
    if [[ "$bracket" == "<" ]]; then
      if [[ "$target" =~ ^(Q|qt) ]]; then
        report "$where" "the core includes the Qt header <$target>; the core builds without Qt"
      fi
      continue
    fi
    if [[ -f "$src/core/$target" ]]; then
      core_folder "${rel#core/}"
      from="$folder"
      core_folder "$target"
      to="$folder"
      [[ "$from" == "$to" || -z "$to" ]] && continue
      if [[ -z "${core_rank[$from]+x}" || -z "${core_rank[$to]+x}" ]]; then
        [[ -z "${core_rank[$from]+x}" && -n "$from" ]] && unplaced[$from]=1
        [[ -z "${core_rank[$to]+x}" ]] && unplaced[$to]=1
        continue
      fi
      if ((core_rank[$to] > core_rank[$from])); then
        report "$where" "core/$from includes \"$target\" from core/$to, a folder above it (order: ${core_order[*]})"
      fi
      continue
    fi
    [[ -f "${file%/*}/$target" ]] && continue
    holders="${layer_of_path[$target]:-}${layer_of_name[${target##*/}]:-}"
    if [[ -n "$holders" ]]; then
      report "$where" "the core includes \"$target\" from src/${holders%% *}; the core includes only itself"
    fi
    continue
  fi

  [[ -n "${forbidden[$layer]+x}" && "$bracket" == '"' ]] || continue
  # Files of the own layer and of the core are always fine.
  [[ -f "${file%/*}/$target" || -f "$src/$layer/$target" || -f "$src/core/$target" ]] && continue
  holders="${layer_of_path[$target]:-}"
  [[ -z "$holders" ]] && holders="${layer_of_name[${target##*/}]:-}"
  [[ " $holders " == *" $layer "* ]] && continue
  for other in $holders; do
    if [[ " ${forbidden[$layer]} " == *" $other "* ]]; then
      report "$where" "src/$layer includes \"$target\" from src/$other, a layer above it"
      break
    fi
  done
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' "$src" --include='*.h' --include='*.hpp' --include='*.cpp' || true)

for folder in "${!unplaced[@]}"; do
  echo "warning: src/core/$folder is not in the folder order of scripts/check-deps.sh; its includes are not checked" >&2
done
if ((errors)); then
  echo "check-deps: $errors include(s) against the direction of the dependencies" >&2
  exit 1
fi
echo "check-deps: includes follow the direction of the dependencies"
