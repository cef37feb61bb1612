#!/usr/bin/env bash
# Pictures of the level's interface, made by the autoplay bot headless: a level in play at the
# screen shapes the game supports, right- and left-handed, the pause, win and lose panels and a
# house advert, and the level's helpers (below). Usage: scripts/hud-screenshots.sh [OUTPUT_DIR]
# (default docs/screenshots).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="${CINDERVALE_BIN:-$root/build/release/cindervale}"
out="${1:-$root/docs/screenshots}"
mkdir -p "$out"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# shot NAME LEFT_HANDED ARGS...: level 4, seed 7, a fresh data folder each. LEFT_HANDED may be
# "zh" instead: right-handed, in Chinese.
shot() {
  local name="$1" left="$2"
  shift 2
  local data="$work/$name"
  mkdir -p "$data"
  if [ "$left" = 1 ]; then echo '{"Move": 1}' > "$data/preferences.json"; fi
  if [ "$left" = zh ]; then echo '{"Language": "Chinese"}' > "$data/preferences.json"; fi
  "$game" --headless --autoplay --level 4 --seed 7 --data-dir "$data" "$@" \
    --screenshot "$out/hud-$name.png" 2>/dev/null | head -1
}

shot level-1920x1080 0 --size 1920x1080 --frames 1000
shot level-1280x720 0 --size 1280x720 --frames 1000
shot level-1024x768 0 --size 1024x768 --frames 1000
shot level-2400x1080 0 --size 2400x1080 --frames 1000
shot level-left-1920x1080 1 --size 1920x1080 --frames 1000
shot level-left-1024x768 1 --size 1024x768 --frames 1100
shot level-left-2400x1080 1 --size 2400x1080 --frames 1000
shot start-1920x1080 0 --size 1920x1080 --frames 330
shot pause-1920x1080 0 --size 1920x1080 --frames 900 --autoplay-pause 3
shot win-1920x1080 0 --size 1920x1080 --frames 2500
shot lose-1280x720 0 --size 1280x720 --countdown 5 --frames 1100
shot advert-1920x1080 0 --size 1920x1080 --autoplay-next --frames 2460
shot mission-zh-1920x1080 zh --size 1920x1080 --frames 400
shot advert-zh-1920x1080 zh --size 1920x1080 --autoplay-next --frames 2460

# The level's helpers, drawn by the interface's picture test on the first level (the tutorial):
# a tutorial step with its arrow (walking, the building in the street, the bomb squad), the
# information panel on two kinds of building, the minimap opaque while walking and faded after
# standing, the wanted poster alive and dead; at a phone's shape and a desktop's, in English and
# Chinese. Named helpers-NAME-LANGUAGE-WxH.png.
tests="${CINDERVALE_TESTS:-$(dirname "$game")/tests/game_tests}"
for size in 2400x1080 1920x1080; do
  pictures="$work/helpers-$size"
  mkdir -p "$pictures"
  CINDERVALE_PICTURES="$pictures" CINDERVALE_PICTURES_SIZE="$size" \
    "$tests" --gtest_filter='Languages/InterfacePicturesTest.*' >/dev/null 2>&1
  for picture in "$pictures"/*.png; do
    name="$(basename "$picture" .png)"
    case "$name" in infopanel-closed-*) continue ;; esac
    cp "$picture" "$out/helpers-$name-$size.png"
    echo "cindervale: wrote $out/helpers-$name-$size.png"
  done
done
