#!/usr/bin/env bash
# The program's exit status and message for inputs it cannot use: a failure never exits 0.
# Usage: exit-status.sh PATH-TO-CINDERVALE PATH-TO-ASSETS
set -uo pipefail
game=$1
assets=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
failures=0

# expect STATUS TEXT -- ARGS...: runs the game, checks the status and that TEXT is in its output.
expect() {
  local want=$1 text=$2
  shift 3
  local output status
  output=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || [[ "$output" != *"$text"* ]]; then
    echo "FAIL: $* -> status $status (wanted $want), output:" >&2
    echo "$output" | head -5 >&2
    echo "  wanted text: $text" >&2
    failures=$((failures + 1))
  fi
}

data=(--data-dir "$work/data")
expect 2 "--frames needs a whole number from 0 to 2147483647" -- "$game" --frames 99999999999
expect 2 "--level needs a build index from 0 to 2147483647" -- "$game" --level -1
expect 1 "there is no scene with build index 99 (the game has 0 to " -- \
  "$game" --headless --level 99 "${data[@]}"
expect 0 "" -- "$game" --headless --level 3 --frames 3 "${data[@]}"

# A copy of the assets with one file broken at a time.
copy="$work/assets"
cp -r "$assets" "$copy"
head -c 120 "$assets/levels/level1.json" >"$copy/levels/level1.json"
expect 1 "levels/level1.json, line" -- env CINDERVALE_ASSETS_DIR="$copy" \
  "$game" --headless --level 3 --frames 2 "${data[@]}"
expect 1 "levels/level1.json, line" -- env CINDERVALE_ASSETS_DIR="$copy" \
  "$game" --headless --autoplay --level 3 "${data[@]}"
echo '{"scenes": [{"name": "MainMenu", "x": 1e400}]}' >"$copy/scenes.json"
expect 1 "scenes.json, line 1, column 39: the number 1e400 is too large" -- \
  env CINDERVALE_ASSETS_DIR="$copy" "$game" --headless "${data[@]}"
echo '{"levels": []}' >"$copy/scenes.json"
expect 1 "scenes.json, the top level: expected an object with a list" -- \
  env CINDERVALE_ASSETS_DIR="$copy" "$game" --headless "${data[@]}"

[ "$failures" -eq 0 ] && echo "exit-status: all passed"
exit $((failures > 0))
