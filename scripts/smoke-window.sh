#!/usr/bin/env bash
# Opens the game in a real window on a virtual X display (Xvfb), with SDL's software renderer,
# lets it run, takes a screenshot through the window's renderer and checks that the picture is
# not blank: once for the game as it starts, once for the widget gallery, once for the game in a
# phone-shaped window (--phone), and once for the largest level in a 1920 x 1080 window, which
# prints the frame rate it held (the "frames in ... per second" line), its first second after
# the level's first picture (the slowest frame's work) and the rate after that first second.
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

# The last level of the build order is the largest.
largest=$(python3 -c 'import json; print(len(json.load(open("assets/scenes.json"))["scenes"]) - 1)')

status=0
for run in game menu gallery phone largest; do
  args=(--frames "$frames" --screenshot "$work/$run.png" --data-dir "$work/data")
  size=(1280 720)
  # The game run opens the first level; the menu run the main menu as a new player sees it; the
  # gallery shows every widget; the phone run is the level in a phone-shaped window with its
  # safe area.
  case "$run" in
    gallery) args+=(--gallery) ;;
    menu) ;;
    phone) args+=(--level 3 --phone) size=(2400 1080) ;;
    largest)
      args=(--frames 300 --screenshot "$work/$run.png" --data-dir "$work/data" --level "$largest"
        --size 1920x1080)
      size=(1920 1080)
      ;;
    *) args+=(--level 3) ;;
  esac
  echo "smoke-window: $run"
  if ! timeout 120 xvfb-run -a -s "-screen 0 ${size[0]}x${size[1]}x24" "$build/cindervale" \
    "${args[@]}"; then
    echo "smoke-window: the $run run failed" >&2
    status=1
    continue
  fi
  python3 scripts/check-picture.py "$work/$run.png" "${size[0]}" "${size[1]}" || status=1
done
[ "$status" -eq 0 ] && echo "smoke-window: passed"
exit "$status"
