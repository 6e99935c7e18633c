#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb, 1280 × 960), bare or, with
# --window-manager, managed by openbox, as players' desktops are. Tests that judge
# windows by the X server's view need a display no other test changes meanwhile.
set -euo pipefail
window_manager=false
if [ "${1:-}" = "--window-manager" ]; then
  window_manager=true
  shift
fi
export LIBGL_ALWAYS_SOFTWARE=1
# A sanitizer build preloads its run-time for the test program; the X server and the
# window manager run without it.
test_preload="${LD_PRELOAD:-}"
unset LD_PRELOAD
# The server picks a free display number itself and tells it (-displayfd): tests that start
# their displays at the same moment never race for one number. -noreset: a test that closes
# its last connection (after setting the desktop up) must not find the server resetting,
# refusing connections and forgetting what was set.
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x960x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
pids=($!)
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -f "$number_file"' EXIT
for _ in $(seq 1 300); do
  [ -s "$number_file" ] && break
  sleep 0.1
done
display_number=$(head -n 1 "$number_file")
export DISPLAY=":${display_number}"
# Generous: on a loaded machine the server may take seconds to answer.
for _ in $(seq 1 600); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done
if $window_manager; then
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  # openbox announces itself on the root window once it manages the screen.
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
fi
LD_PRELOAD="$test_preload" "$@"
