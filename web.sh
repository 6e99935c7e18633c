#!/usr/bin/env bash
# Installs what is needed, builds the game for the browser and serves its page on this
# machine (127.0.0.1) until Ctrl+C. --build-only builds and stops; --port N serves on port N.
set -euo pipefail
cd "$(dirname "$0")"

build_only=false
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=true ;;
    --port) port="$2"; shift ;;
    *) echo "usage: ./web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

./scripts/web-build.sh
$build_only && exit 0
echo "The game: http://127.0.0.1:${port}/ (Ctrl+C stops serving)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/game/page
