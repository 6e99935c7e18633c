#!/usr/bin/env bash
# Pictures of every level at its start, middle and end, as the follow camera shows a ninja
# standing there, into artifacts/level_actN-{start,middle,end}.tga (PNG as well when
# ImageMagick is installed). Builds the viewer and the assets first when they are missing
# or out of date. The build folder is build/ unless QEL_BUILD_DIR names another.
#   scripts/screenshots.sh [--vertex]      (--vertex: per-vertex instead of per-pixel lighting)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${QEL_BUILD_DIR:-build}
cell=32
shot_options=("$@")

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)" --target qel_levelshot qel_assets

# Prints "<x> <y>" in world units for the three views of a level's map: the centre of the
# 'P' cell, a standing place half way between it and the gate (the lowest open cell on
# solid ground in the middle column), and the centre of the gate's lowest 'E' cell.
view_points() {
  awk -v cell="$cell" '
    /^map$/ { inside = 1; next }
    /^end$/ { inside = 0; next }
    inside { map[rows++] = $0 }
    END {
      for (r = 0; r < rows; ++r) {
        if ((c = index(map[r], "P")) > 0) { startColumn = c - 1; startRow = r }
        if ((c = index(map[r], "E")) > 0) { endColumn = c - 1; endRow = r }
      }
      middleColumn = int((startColumn + endColumn) / 2)
      middleRow = startRow
      for (r = 0; r + 1 < rows; ++r) {
        here = substr(map[r], middleColumn + 1, 1)
        below = substr(map[r + 1], middleColumn + 1, 1)
        if (here !~ /[#=^~]/ && below ~ /[#=]/) middleRow = r
      }
      place(startColumn, startRow); place(middleColumn, middleRow); place(endColumn, endRow)
    }
    function place(column, row) { printf "%d %d\n", column * cell + cell / 2, (rows - 1 - row) * cell + cell / 2 }
  ' "$1"
}

mkdir -p artifacts
for source in content/levels/level_act*.txt; do
  level=$(basename "$source" .txt)
  views=(start middle end)
  index=0
  while read -r x y; do
    out="artifacts/$level-${views[$index]}.tga"
    scripts/headless.sh "$build/tools/qel_levelshot" assets "$level.qel3d" "$x" "$y" "$out" "${shot_options[@]}"
    if [ -x /usr/bin/convert ]; then /usr/bin/convert "$out" "${out%.tga}.png"; fi
    echo "$out ($x, $y)"
    index=$((index + 1))
  done < <(view_points "$source")
done
