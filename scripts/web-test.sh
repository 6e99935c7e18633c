#!/usr/bin/env bash
# Builds the game for the browser and drives its page in headless Chromium (software WebGL)
# with playwright-core, from web/tests. Arguments go to node's test runner.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/web-build.sh
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends chromium npm
fi
(cd web/tests && npm ci --no-audit --no-fund --silent)
cd web/tests
exec node --test --test-concurrency=1 "$@" page.test.js
