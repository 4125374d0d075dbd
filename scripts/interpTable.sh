#!/usr/bin/env bash
# The interpreter's table beside Lua 5.4: runs the program shapes of bench/interp (Release build of
# scripts/bench.sh's folder, or the build folder given) five times each and prints, per shape, the
# median CPU time of the run, Lua's median processor time (start-up taken off) and their ratio,
# the plain executor's time where the shape has it, then the geometric mean of the ratios, the
# machine and its load.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
bench="$build/bench/interp/bench_interp"
[ -x "$bench" ] || { echo "interpTable.sh: no $bench (build it with scripts/bench.sh)" >&2; exit 1; }
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'); load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$bench" --benchmark_filter='^(Shape|Lua|Plain)/' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  2>&1 | awk '
  /ERROR OCCURRED/ { print "interpTable.sh: " $0 > "/dev/stderr"; failed = 1 }
  $1 ~ /^Shape\/.*_median$/ { n = $1; sub(/^Shape\//, "", n); sub(/_median$/, "", n); ours[n] = $4; order[++count] = n }
  $1 ~ /^Plain\/.*_median$/ { n = $1; sub(/^Plain\//, "", n); sub(/_median$/, "", n); plain[n] = $4 }
  $1 ~ /^Lua\/.*\/manual_time_median$/ { n = $1; sub(/^Lua\//, "", n); sub(/\/manual_time_median$/, "", n); lua[n] = $2 }
  END {
    printf "| shape | Cavorin CPU ms | Lua 5.4 CPU ms | ratio | plain executor CPU ms |\n| --- | ---: | ---: | ---: | ---: |\n"
    logs = 0; counted = 0; worst = 0
    for (i = 1; i <= count; ++i) {
      n = order[i]
      if (lua[n] > 0) { r = ours[n] / lua[n]; logs += log(r); ++counted; if (r > worst) worst = r }
      printf "| %s | %.1f | %.1f | %s | %s |\n", n, ours[n], lua[n], (lua[n] > 0 ? sprintf("%.2f", r) : "-"), (n in plain ? sprintf("%.1f", plain[n]) : "")
    }
    if (counted) printf "\ngeometric mean of the ratios: %.2f; largest: %.2f (%d shapes)\n", exp(logs / counted), worst, counted
    exit failed
  }'
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
