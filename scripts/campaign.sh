#!/usr/bin/env bash
# Plays the whole campaign headless: the bot on every level with three seeds (with the potions a
# player would have bought), and nobody at the controls once per level. Prints a Markdown table
# (docs/city.md keeps the latest) and fails when the bot loses a level or an idle player wins one.
#
#   scripts/campaign.sh [BUILD_DIR]      (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/cindervale"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

last=$(python3 -c "import json; print(len(json.load(open('assets/scenes.json'))['scenes']) - 1)")
seeds=(1 2 3)
failed=0
echo "| build index | level | seed 1 | seed 2 | seed 3 | idle |"
echo "|---:|---|---|---|---|---|"
totals=()
for level in $(seq 3 "$last"); do
  name=$(python3 -c "import json; s=json.load(open('assets/scenes.json'))['scenes'][$level]; print(json.load(open('assets/'+s['level']))['name'])")
  row="| $level | $name |"
  for seed in "${seeds[@]}"; do
    out=$("$game" --headless --autoplay --level "$level" --seed "$seed" --data-dir "$data" --potions 2,1,1)
    result=$(sed -n 's/^result: \([A-Z]*\) level=[0-9]* time=\([0-9.]*\) killed=\([0-9]*\).*/\1 \2 s, \3 killed/p' <<<"$out")
    row="$row $result |"
    [[ $result == WIN* ]] || failed=1
    totals+=("$(grep '^counts:' <<<"$out")")
  done
  idle=$("$game" --headless --autoplay --idle --level "$level" --seed 1 --data-dir "$data" --potions 0,0,0)
  idleResult=$(sed -n 's/^result: \([A-Z]*\).*/\1/p' <<<"$idle")
  [[ $idleResult == LOSE ]] || failed=1
  echo "$row $idleResult |"
done
# Every count over the whole sweep: each should be above zero somewhere.
printf '%s\n' "${totals[@]}" | python3 -c "
import sys, collections
sums = collections.OrderedDict()
for line in sys.stdin:
    for item in line.split()[1:]:
        k, v = item.split('=')
        sums[k] = sums.get(k, 0) + int(v)
print()
print('Summed over the sweep: ' + ' '.join('%s=%d' % kv for kv in sums.items()))
"
exit $failed
