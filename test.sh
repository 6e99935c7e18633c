#!/usr/bin/env bash
# Installs what is needed, checks the C++ layout, builds everything and runs every test
# headless; then, unless ctest arguments chose some tests, clang-tidy's checks, the tests
# again in the sanitizer build and each fuzz target over its corpus and a minute of fuzzing.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh
./scripts/build.sh
./scripts/headless.sh ctest --test-dir build --output-on-failure --parallel 2 "$@"
if [ $# -eq 0 ]; then
  ./scripts/tidy.sh
  ./scripts/sanitize.sh
  ./scripts/fuzz.sh 60
fi
