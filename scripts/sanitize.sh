#!/usr/bin/env bash
# Builds the unit, GL, game, audio and interface test programs (all but the packaging
# checks) with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, asserts on
# (the sanitize preset), into build-sanitize/ and runs them headless (the six-level
# play-through included) with the settings of cmake/Sanitizers.cmake. Any report from our
# code, a failed assert or a GL error fails the run.
#   scripts/sanitize.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
labels='^(unit|gl|game|audio|ui)$'

if [ ! -f "$build/build.ninja" ]; then
  cmake --preset sanitize
else
  # A test added since the tree was configured must be listed before its program is chosen.
  cmake -S . -B "$build" > /dev/null
fi
# The programs behind the chosen tests (those of the labels, narrowed by the ctest
# arguments), the assets coming from the ordinary build. A test bears its program's name,
# or that name with a suffix for another way of running it (_wm under a window manager,
# _help for the usage text); reruns under other names (plain_gl) need no program of their
# own.
mapfile -t programs < <(ctest --test-dir "$build" -N -L "$labels" "$@" | sed -n 's/^ *Test *#[0-9]*: //p' |
  sed -E 's/_(wm|help)$//' | grep -xFf <(ninja -C "$build" -t targets all | sed -n 's/: phony$//p') | sort -u)
cmake --build "$build" --parallel "$(nproc)" --target "${programs[@]}"

./scripts/headless.sh ctest --test-dir "$build" -L "$labels" --output-on-failure --parallel 2 "$@"
