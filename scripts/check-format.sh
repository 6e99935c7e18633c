#!/usr/bin/env bash
# Fails, naming the files and lines, when a C++ file of the tree is not laid out as
# .clang-format says (run `clang-format -i <file>` to lay it out).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror --style=file
