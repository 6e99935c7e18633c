#!/usr/bin/env bash
# Installs what is needed, builds the engine, the game and its assets, then plays.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh
if [ ! -x build/game/qelgame ]; then
  echo "The game executable is not built yet (build/game/qelgame is missing)."
  exit 1
fi
exec build/game/qelgame
