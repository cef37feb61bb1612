#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for SECONDS (default 60) from its seed corpus (the
# game's own files, fuzz/corpus/<target>) and its saved reproducers (fuzz/crashes/<target>).
# Fails when any target finds a crash, a leak, undefined behaviour, a timeout or runaway memory;
# the input that did it is saved in fuzz/crashes/<target>/ to be fixed and kept as a test.
#
# Usage: scripts/fuzz.sh [SECONDS]    environment: FUZZ_PARALLEL targets at a time (default 3),
#                                     FUZZ_TARGETS to run only some ("level_file sounds"),
#                                     CINDERVALE_FUZZ_BUILD build folder (default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

seconds=${1:-60}
parallel=${FUZZ_PARALLEL:-3}
build=${CINDERVALE_FUZZ_BUILD:-build/fuzz}
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The save and preferences targets write (and fsync) files for every input: memory is faster.
if [ -z "${TMPDIR:-}" ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" \
  -DCINDERVALE_SANITIZE=ON -DCINDERVALE_FUZZ=ON -DCINDERVALE_BENCH=OFF >/dev/null
targets=${FUZZ_TARGETS:-$(cut -d' ' -f1 "$build/fuzz/seeds.txt" 2>/dev/null || true)}
if [ -z "$targets" ]; then
  echo "fuzz: no targets listed in $build/fuzz/seeds.txt" >&2
  exit 1
fi
cmake --build "$build" -j "$parallel" --target $(printf 'fuzz_%s ' $targets)

work="$build/fuzz-work"
mkdir -p "$work"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks inside SDL's libraries are theirs (the tests suppress the same ones).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"

run_one() {
  local target=$1
  local seed folders=()
  mkdir -p "$work/$target" "fuzz/crashes/$target"
  # libFuzzer reads folders: a seed that is a single file starts the working corpus.
  for seed in $(grep "^$target " "$build/fuzz/seeds.txt" | cut -d' ' -f2-); do
    if [ -d "$seed" ]; then folders+=("$seed"); else cp "$seed" "$work/$target/"; fi
  done
  # The first folder collects what the run learns; the others are read only.
  "$build/fuzz/fuzz_$target" "$work/$target" "${folders[@]}" "fuzz/corpus/$target" \
    "fuzz/crashes/$target" \
    -dict=fuzz/json.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="fuzz/crashes/$target/" -print_final_stats=1 \
    >"$work/$target.log" 2>&1
  echo $? >"$work/$target.status"
}

status=0
running=0
for target in $targets; do
  rm -f "$work/$target.status"
  set +e
  run_one "$target" &
  set -e
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true
for target in $targets; do
  if [ "$(cat "$work/$target.status" 2>/dev/null)" = 0 ]; then
    result=ok
  else
    result=FINDING
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$target.log" | grep -o '[0-9]*$' || echo "?")
  took=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$work/$target.log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo "?")
  [ -n "$took" ] || took="?"
  printf 'fuzz: %-14s %-8s %12s runs in %ss   (log: %s)\n' "$target" "$result" "$runs" "$took" \
    "$work/$target.log"
  if [ "$result" != ok ]; then grep -m3 -E 'ERROR|SUMMARY|Test unit written' "$work/$target.log" >&2 || true; fi
done
[ "$status" -eq 0 ] && echo "fuzz: no finding"
exit "$status"
