#!/usr/bin/env bash
# Runs the libFuzzer targets for a short while each: the whole compile as the product runs it
# (fuzz_compile), whole programs compiled and run (fuzz_run), every reader of outside bytes, the
# program-file family included (fuzz_readers), the metafile readers and player (fuzz_wmf), the
# equation tape reader (fuzz_eqtape), the object-list section and pastes (fuzz_objlist), and
# documents with every object kind, loaded, laid out, exported and saved (fuzz_docfile), and
# object-list sections of the real kinds through their writers and pastes (fuzz_docobjects); the
# program-file family as a program window opens it (fuzz_family), style files (fuzz_styles), the
# ini's option lines (fuzz_options), personal dictionaries (fuzz_dictionary), the equation
# clipboard paste (fuzz_eqpaste), and program files and documents opened by the main window in a
# real program window and painted, rulers and object frames included (fuzz_window).
# The corpora start from seeds written from the test programs and samples and are kept between
# runs; four targets run at once.
# A crash, a leak, a timeout or an allocation beyond the limits fails the script, and the input
# that caused it is left in the build's fuzz/findings folder.
# Usage: scripts/fuzz.sh [seconds per target] [target...]   (default 30 seconds, every target)
# With CAVORIN_FUZZ_BUILD set to a build made with CAVORIN_FUZZ=ON (the test script's), the
# targets come from that build; otherwise the script makes its own clang build in build/fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-30}
shift || true

# target, seed folder, longest input[, more options]: the document targets would keep their
# inputs near a thousand bytes under libFuzzer's length control.
table=(
  "fuzz_compile programs 4096"
  "fuzz_readers readers 65536"
  "fuzz_run programs 2048"
  "fuzz_wmf wmf 8192"
  "fuzz_eqtape eqtape 4096"
  "fuzz_objlist objlist 8192"
  "fuzz_docfile docfile 65536 -len_control=0"
  "fuzz_docobjects docobjects 16384 -len_control=0"
  "fuzz_family family 65536"
  "fuzz_styles styles 16384"
  "fuzz_options options 4096"
  "fuzz_dictionary dictionary 65536"
  "fuzz_eqpaste eqpaste 16384"
  "fuzz_window window 65536 -len_control=0"
)
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for row in "${table[@]}"; do targets+=("${row%% *}"); done
fi

if [ -n "${CAVORIN_FUZZ_BUILD:-}" ]; then
  build=$(cd "$CAVORIN_FUZZ_BUILD" && pwd)
else
  if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ is not installed; skipping the fuzz run" >&2
    exit 0
  fi
  build=$root/build/fuzz
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCAVORIN_SANITIZE=ON -DCAVORIN_FUZZ=ON -DCAVORIN_TESTS=OFF >/dev/null
  cmake --build "$build" -j "${CAVORIN_JOBS:-$(nproc)}" --target "${targets[@]}"
fi

seeds="$build/fuzz/seeds"
findings="$build/fuzz/findings"
rm -rf "$seeds"
python3 scripts/fuzzSeeds.py "$root" "$seeds"
mkdir -p "$findings"
for row in "${table[@]}"; do
  read -r _ folder _ <<<"$row"
  mkdir -p "$seeds/$folder"
done
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/support/lsan-suppressions.txt}

# fuzz <target>
fuzz() {
  local target=$1 row folder maxLen more binary corpus
  for row in "${table[@]}"; do
    if [ "${row%% *}" = "$target" ]; then read -r _ folder maxLen more <<<"$row"; fi
  done
  if [ -z "${folder:-}" ]; then
    echo "fuzz.sh: no target $target" >&2
    return 1
  fi
  binary=$(find "$build/src" -name "$target" -type f -perm -u+x | head -1)
  if [ -z "$binary" ]; then
    echo "fuzz.sh: $target is not built in $build" >&2
    return 1
  fi
  corpus="$build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  (cd "$findings" &&
   "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=1024 \
       -print_final_stats=1 -max_len="$maxLen" $more "$corpus" "$seeds/$folder" >"$target.log" 2>&1) || {
    tail -60 "$findings/$target.log"
    echo "fuzz.sh: $target found a fault; its input is in $findings" >&2
    return 1
  }
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$findings/$target.log" |
      sed "s/^/$target: /"
}

status=0
pids=()
for target in "${targets[@]}"; do
  fuzz "$target" & pids+=($!)
  if [ ${#pids[@]} -eq 4 ]; then
    for pid in "${pids[@]}"; do wait "$pid" || status=1; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
