#!/usr/bin/env bash
# Pictures of every level at its start, middle and end (qel_levelshot --views), as the
# follow camera shows a ninja standing there in the level's own colours and fog, into
# artifacts/level_actN-{start,middle,end}.tga (PNG as well when ImageMagick is installed).
# Builds the viewer and the assets first when they are missing or out of date. The build folder is build/ unless QEL_BUILD_DIR names another.
#   scripts/screenshots.sh [qel_levelshot options, e.g. --vertex for per-vertex lighting]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${QEL_BUILD_DIR:-build}
shot_options=("$@")

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --parallel "$(nproc)" --target qel_levelshot qel_assets

mkdir -p artifacts
for source in content/levels/level_act*.txt; do
  level=$(basename "$source" .txt)
  while read -r view x y; do
    out="artifacts/$level-$view.tga"
    scripts/headless.sh "$build/tools/qel_levelshot" assets "$level.qel3d" "$x" "$y" "$out" "${shot_options[@]}"
    if [ -x /usr/bin/convert ]; then /usr/bin/convert "$out" "${out%.tga}.png"; fi
    echo "$out ($x, $y)"
  done < <("$build/tools/qel_levelshot" --views "$source")
done
