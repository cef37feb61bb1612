#!/usr/bin/env bash
# Measures the drawing, memory and loading goals' figures of bench/README.md ("The drawing goals
# at a glance"), RUNS rounds in turn, and prints each figure's lowest to highest over the rounds:
# render_frame on the software renderer (two cores: the game's thread and the one that rasterises
# new sizes) and on OpenGL (four cores, its own Xvfb),
# level_load (one core), and the largest level in a 1920 x 1080 window on each renderer under
# /usr/bin/time -v. Takes about two and a half minutes a round on an idle machine.
#
# Usage: scripts/drawing-goals.sh [RUNS] [OUT]   (build folder: $CINDERVALE_BUILD, default
#                                                 build/release; OUT: where the outputs go)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${CINDERVALE_BUILD:-build/release}")
runs=${1:-3}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
for program in bench/render_frame bench/level_load cindervale; do
  [ -x "$build/$program" ] || { echo "drawing-goals: $build/$program is not built" >&2; exit 1; }
done
largest=$(python3 -c 'import json; print(len(json.load(open("assets/scenes.json"))["scenes"]) - 1)')
export SDL_AUDIODRIVER=dummy
for run in $(seq 1 "$runs"); do
  echo "drawing-goals: round $run of $runs"
  uptime >"$out/load-avg-$run.txt"
  SDL_VIDEODRIVER=dummy taskset -c 2,3 "$build/bench/render_frame" --benchmark_filter=renderer:0 \
    >"$out/sw-$run.txt" 2>&1
  SDL_VIDEODRIVER=x11 taskset -c 4-7 xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$build/bench/render_frame" --benchmark_filter=renderer:1 >"$out/gl-$run.txt" 2>&1
  SDL_VIDEODRIVER=dummy taskset -c 2 "$build/bench/level_load" >"$out/load-$run.txt" 2>&1
  for renderer in software opengl; do
    SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=$renderer xvfb-run -a -s "-screen 0 1920x1080x24" \
      /usr/bin/time -v "$build/cindervale" --frames 300 --screenshot "$out/win-$renderer-$run.png" \
      --data-dir "$out/data" --level "$largest" --size 1920x1080 >"$out/win-$renderer-$run.txt" 2>&1
  done
  uptime >>"$out/load-avg-$run.txt"
done
python3 scripts/drawing-goals-summary.py "$out"
