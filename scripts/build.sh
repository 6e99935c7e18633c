#!/usr/bin/env bash
# Configures (the release preset of CMakePresets.json: warnings are errors) and builds the
# whole tree into build/ (incremental on later runs).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake --preset release
fi
cmake --build build --parallel "$(nproc)"
