#!/usr/bin/env bash
# Installs what is missing, builds once with clang and the sanitizers (the tests, the benchmarks
# and the fuzz targets from the same objects) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${CAVORIN_TEST_BUILD:-build/test}
jobs=$(nproc)
# A folder configured with another compiler cannot be switched in place.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^CMAKE_CXX_COMPILER:.*clang++" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCAVORIN_SANITIZE=ON \
    -DCAVORIN_TESTS=ON -DCAVORIN_BENCH=ON -DCAVORIN_FUZZ=ON -DCAVORIN_LINE_TABLES=ON >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# Every benchmark once at minimal time, with the sanitizers and without a display: each must
# build, run and report no error (a benchmark whose work failed says so through its error, not
# through its exit status). The smoke run leaves out the largest sizes.
export CAVORIN_BENCH_SMOKE=1
for b in "$build"/bench/*/bench_*; do
  [ -x "$b" ] || continue
  if ! out=$(QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan-suppressions.txt "$b" --benchmark_min_time=0 2>&1) || grep -q "ERROR OCCURRED" <<<"$out"; then
    echo "$out"
    echo "test.sh: benchmark $(basename "$b") failed" >&2
    exit 1
  fi
done
unset CAVORIN_BENCH_SMOKE

# Short fuzz runs of the compile, the run and the readers of outside bytes, from corpora seeded
# with the test programs and samples, before the tests so that their summary closes the output.
CAVORIN_FUZZ_BUILD=$build bash scripts/fuzz.sh "${CAVORIN_FUZZ_SECONDS:-60}"

ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
