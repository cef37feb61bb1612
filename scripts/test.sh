#!/usr/bin/env bash
# Installs what is missing, builds the game three times (optimised with GCC, optimised with
# clang, and Debug with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test of
# each build through CTest. The tests include one run of every fuzz target of fuzz/ over its seed
# corpus and its saved reproducers (scripts/fuzz.sh is the fuzzing campaign itself).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# The engine's folders form a stack: no folder may include one that includes it back.
python3 scripts/include-graph.py >/dev/null

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCINDERVALE_WERROR=ON \
  >/dev/null
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600
# Every level file against the reaches of the rules (format, walkable area, flee, squad, spy).
build/release/cindervale --validate-levels
# The game and the gallery in a real window on a virtual display, with a screenshot check.
CINDERVALE_BUILD=build/release bash scripts/smoke-window.sh

# The same game and tests from Debian's clang: both compilers must take the code.
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++ \
  -DCINDERVALE_BENCH=OFF >/dev/null
cmake --build build/clang -j "$jobs"
ctest --test-dir build/clang --output-on-failure -j "$jobs" --timeout 600

if [ "${CINDERVALE_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCINDERVALE_SANITIZE=ON \
    -DCINDERVALE_BENCH=OFF -DCINDERVALE_WERROR=ON >/dev/null
  cmake --build build/asan -j "$jobs"
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 900
fi
echo "test.sh: all tests passed"
