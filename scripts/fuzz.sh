#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short while: the whole compile as
# the product runs it (fuzz_compile), whole programs compiled and run (fuzz_run), every reader
# of outside bytes, the program-file family included (fuzz_readers), the metafile readers and player (fuzz_wmf), the equation
# tape reader (fuzz_eqtape) and the object-list section and pastes (fuzz_objlist). The corpora
# start from seeds written from the test programs and samples and are kept in build/fuzz/corpus
# between runs; targets run two or three at once.
# A crash, a leak, a timeout or an allocation beyond the limits fails the script, and the input
# that caused it is left in build/fuzz/findings.
# Usage: scripts/fuzz.sh [seconds per target]   (default 30)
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
cmake --build "$build" -j "${CAVORIN_JOBS:-$(nproc)}" --target fuzz_compile fuzz_run fuzz_readers fuzz_wmf fuzz_eqtape fuzz_objlist

root=$(pwd)
seeds="$root/$build/seeds"
rm -rf "$seeds"
python3 scripts/fuzzSeeds.py "$root" "$seeds"
mkdir -p "$seeds/wmf" "$seeds/eqtape" "$seeds/objlist"
mkdir -p "$build/findings"

# fuzz <target> <seed folder> [extra options]
fuzz() {
  local target=$1 seedFolder=$2
  shift 2
  local corpus="$root/$build/corpus/$target" binary
  binary=$(find "$root/$build/src" -name "$target" -type f -perm -u+x | head -1)
  mkdir -p "$corpus"
  (cd "$root/$build/findings" &&
   "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
       -print_final_stats=1 "$@" "$corpus" "$seeds/$seedFolder" >"$target.log" 2>&1) || {
    tail -60 "$build/findings/$target.log"
    echo "fuzz.sh: $target found a fault; its input is in $build/findings" >&2
    return 1
  }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/findings/$target.log" |
      sed "s/^/$target: /"
}

status=0
fuzz fuzz_compile programs -max_len=4096 & first=$!
fuzz fuzz_readers readers -max_len=65536 & second=$!
wait $first || status=1
wait $second || status=1
# The run beside the metafile readers and player and the equation tape reader.
fuzz fuzz_run programs -max_len=2048 & first=$!
fuzz fuzz_wmf wmf -max_len=8192 & second=$!
fuzz fuzz_eqtape eqtape -max_len=4096 & third=$!
wait $first || status=1
wait $second || status=1
wait $third || status=1
fuzz fuzz_objlist objlist -max_len=8192 || status=1
exit $status
