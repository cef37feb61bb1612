#!/usr/bin/env bash
# Opens the game in a real window on a virtual X display (Xvfb), with SDL's software renderer,
# lets it run, takes a screenshot through the window's renderer and checks that the picture is
# not blank: once for the game as it starts, once for the widget gallery.
#
# Usage: scripts/smoke-window.sh [frames]     (build folder: $CINDERVALE_BUILD, default
#                                               build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

build=${CINDERVALE_BUILD:-build/release}
frames=${1:-60}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target cindervale

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

status=0
for run in game gallery; do
  args=(--frames "$frames" --screenshot "$work/$run.png" --data-dir "$work/data")
  # The game run opens the first level (the front end draws little yet); the gallery shows
  # every widget.
  if [ "$run" = gallery ]; then args+=(--gallery); else args+=(--level 3); fi
  echo "smoke-window: $run"
  if ! timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" "$build/cindervale" "${args[@]}"; then
    echo "smoke-window: the $run run failed" >&2
    status=1
    continue
  fi
  python3 scripts/check-picture.py "$work/$run.png" 1280 720 || status=1
done
[ "$status" -eq 0 ] && echo "smoke-window: passed"
exit "$status"
