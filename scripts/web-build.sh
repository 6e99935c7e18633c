#!/usr/bin/env bash
# Builds the game for the browser into build-web/game/page: installs emscripten, builds
# SDL2 for WebAssembly (once), the assets with the desktop build's content tools, then the
# game with em++ and its page. Incremental on later runs.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten nodejs cmake ninja-build dpkg-dev python3 build-essential)
./scripts/install-packages.sh "${packages[@]}"

# Debian's emscripten finds its JavaScript parser among the system's node modules.
export NODE_PATH=/usr/share/nodejs

seconds() { date +%s; }
started=$(seconds)
./scripts/web-sdl2.sh
sdl_done=$(seconds)

# The assets are the desktop build's: the content tools run on this machine.
./scripts/install-deps.sh
[ -f build/build.ninja ] || cmake --preset release
cmake --build build --target qel_assets --parallel "$(nproc)"
assets_done=$(seconds)

# The shader program table, written on the host by the desktop build, when it has the tool.
programs=""
# grep reads the whole list: quitting at the first match would fail the pipeline (pipefail).
if ninja -C build -t targets all 2>/dev/null | grep '^qel_web_programs:' >/dev/null; then
  cmake --build build --target qel_web_programs --parallel "$(nproc)"
  programs=$PWD/build/web/programs.table
fi

[ -f build-web/game/build.ninja ] || cmake --preset web
cmake -S . -B build-web/game -DQEL_WEB_PROGRAMS="$programs" >/dev/null
cmake --build build-web/game --target qelgame --parallel "$(nproc)"
finished=$(seconds)

page=build-web/game/page
echo "SDL2 $((sdl_done - started)) s, assets $((assets_done - sdl_done)) s, game and page $((finished - assets_done)) s"
for file in qelgame.wasm qelgame.data qelgame.js; do
  echo "$file: $(stat -c %s "$page/$file") bytes, $(gzip -9 -c "$page/$file" | wc -c) gzipped"
done
