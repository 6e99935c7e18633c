#!/usr/bin/env bash
# Builds the unit, GL and game test programs with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs them headless (the six-level
# play-through included) with the settings of cmake/Sanitizers.cmake. Any report from our
# code fails the run.
#   scripts/sanitize.sh [extra ctest arguments]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-sanitize
labels='^(unit|gl|game)$'

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQEL_SANITIZE=ON -DQEL_BUILD_BENCH=OFF
fi
# The programs behind the chosen tests; the assets come from the ordinary build.
mapfile -t programs < <(ctest --test-dir "$build" -N -L "$labels" | sed -n 's/^ *Test *#[0-9]*: //p' |
  grep -vxFf <(ctest --test-dir "$build" -N -L "$labels" -R plain_gl | sed -n 's/^ *Test *#[0-9]*: //p'))
cmake --build "$build" --parallel "$(nproc)" --target "${programs[@]}"

./scripts/headless.sh ctest --test-dir "$build" -L "$labels" --output-on-failure --parallel 2 "$@"
