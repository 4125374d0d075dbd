#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=${CAVORIN_TEST_BUILD:-build/test}
jobs=$(nproc)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCAVORIN_SANITIZE=ON -DCAVORIN_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
# A short fuzz run of the whole compile first, so that the test summary closes the output:
# any byte sequence must compile to diagnostics or code.
bash scripts/fuzz.sh "${CAVORIN_FUZZ_SECONDS:-30}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs"

