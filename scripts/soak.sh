#!/usr/bin/env bash
# Soak run of the whole game: start-up, title menu and the six levels, cycled for the
# given minutes after a first cycle (30 by default) on the OpenGL device and the silent
# sound output, printing resident memory every minute. Fails when memory grew by 1 MB or
# more after the first cycle.
#   scripts/soak.sh [minutes]
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target qel_soak
# No sound device: the game plays on its silent output.
export ALSOFT_DRIVERS=none
exec ./scripts/headless.sh build/bench/soak/qel_soak "${1:-30}"
