#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every translation unit of the engine,
# the game, the tools and the benchmarks that build/ compiles (the compile database of the
# release build: run scripts/build.sh first); any finding fails. With file arguments, checks
# only those. The tests are left out to keep CI's time: they are checked by hand with
# `scripts/tidy.sh tests/...`.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/compile_commands.json ]; then
  echo "build/compile_commands.json is missing: run scripts/build.sh first" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files '*.cpp' | grep -v '^tests/')
fi
# run-clang-tidy fails when any file has a finding (.clang-tidy makes every warning an
# error); only the findings are shown.
set +e +o pipefail
run-clang-tidy -p build -j "$(nproc)" -quiet "${files[@]}" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' |
  grep -v -e '^[0-9]* warnings\? generated' -e '^Suppressed [0-9]* warnings' -e '^Use -header-filter' \
    -e '^clang-tidy-14 ' -e 'errors\? generated' -e '^$'
exit "${PIPESTATUS[0]}"
