#!/usr/bin/env bash
# Builds the game for the browser and drives its page in headless Chromium (software WebGL)
# with playwright-core, from web/tests. Arguments go to node's test runner.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web-build.sh
./scripts/install-packages.sh chromium
# A machine with its own Node.js has npm already; Debian's npm would conflict with it.
command -v npm >/dev/null || ./scripts/install-packages.sh npm
(cd web/tests && npm ci --no-audit --no-fund --silent)
cd web/tests
exec node --test --test-concurrency=1 "$@" page.test.js
