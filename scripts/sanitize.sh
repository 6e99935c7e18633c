#!/usr/bin/env bash
# Builds the unit, GL and game test programs with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer into build-sanitize/ and runs them headless (the six-level
# play-through included). Any report from our code fails the run; leaks that system
# libraries keep for the life of the process are suppressed in tests/sanitizers/lsan.supp.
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

# Mesa's software driver is kept loaded for the whole run: unloaded with the last GL
# context, its globals' blocks would look leaked.
export LD_PRELOAD="$(gcc -print-file-name=libasan.so):/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
./scripts/headless.sh ctest --test-dir "$build" -L "$labels" --output-on-failure --parallel 2 "$@"
