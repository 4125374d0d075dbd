#!/usr/bin/env bash
# Builds the whole-compile fuzz target with clang and libFuzzer and runs it for a short while.
# Usage: scripts/fuzz.sh [seconds]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; skipping the fuzz run" >&2
  exit 0
fi
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCAVORIN_SANITIZE=ON -DCAVORIN_FUZZ=ON -DCAVORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_compiler fuzz_wmf
mkdir -p "$build/corpus" "$build/findings"
cd "$build/findings"
../src/compiler/fuzz_compiler -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 ../corpus 2>&1 | tail -5
# The metafile readers and player, briefly.
mkdir -p ../corpus-wmf
../src/platform/fuzz_wmf -max_total_time=$(( (seconds + 2) / 3 )) -max_len=8192 ../corpus-wmf 2>&1 | tail -2
