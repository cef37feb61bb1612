#!/usr/bin/env bash
# Pictures of the front end's screens in a window under Xvfb (software renderer), in English and
# Chinese, at a desktop's shape (1920x1080) and a phone's (2400x1080):
#   scripts/frontend-screens.sh [OUTPUT_FOLDER]     (default: build/screens)
# Each screen is reached as a player would (--show presses the menu's buttons); each run keeps
# its settings in a fresh data folder. The story's pictures are taken headless (the same software
# drawing on the virtual clock): a window's frames take as long as the machine needs, so only
# there does a number of frames name an exact moment of the story.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${CINDERVALE_BUILD:-build/release}
out=${1:-build/screens}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

# name: the options that reach it and the frames it is given to settle
screens=(
  "menu|--frames 150"
  "hearts|--show hearts --frames 100"
  "shop|--show shop --frames 100"
  "illustrations|--show illustrations --frames 100"
  "bombs|--show bomb-info --frames 160"
  "buildings|--show building-info --frames 160"
  "settings|--show settings --frames 100"
  "reset|--show reset --frames 120"
  "information|--show information --frames 100"
  "story|--headless --level 1 --frames 2460"
  "story-end|--headless --level 1 --frames 3720"
  "loading|--show loading --frames 2"
)
status=0
for language in English Chinese; do
  for size in 1920x1080 2400x1080; do
    for entry in "${screens[@]}"; do
      name=${entry%%|*}
      read -r -a args <<<"${entry#*|}"
      data="$work/$language-$size-$name"
      mkdir -p "$data"
      printf '{\n  "Language": "%s"\n}\n' "$language" >"$data/preferences.json"
      file="$out/$name-${language,,}-$size.png"
      run=(timeout 120 xvfb-run -a -s "-screen 0 ${size}x24")
      if [[ ${args[0]} == --headless ]]; then run=(env SDL_VIDEODRIVER=dummy timeout 120); fi
      if ! "${run[@]}" "$build/cindervale" --size "$size" --data-dir "$data" "${args[@]}" \
        --screenshot "$file" >/dev/null 2>&1; then
        echo "frontend-screens: $name ($language, $size) failed" >&2
        status=1
        continue
      fi
      python3 scripts/check-picture.py "$file" "${size%x*}" "${size#*x}" >/dev/null || status=1
    done
  done
done
echo "frontend-screens: pictures in $out"
exit "$status"
