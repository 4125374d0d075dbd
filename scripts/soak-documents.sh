#!/usr/bin/env bash
# Random editing sessions in the Report and the Draft, new seeds for as long as asked, on a
# Release build (build/release): batches of sessions through the desktop program, each seed once.
# Every other batch breaks its lines on a printer, as the desktop always does.
# A failing session prints its shortest failing steps; the log keeps every batch.
# Usage: scripts/soak-documents.sh SECONDS [STEPS per session, default 100] [first seed]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/soak-documents.sh SECONDS [STEPS] [FIRST SEED]}
steps=${2:-100}
seed=${3:-$(( $(date +%s) % 1000000 * 1000 ))}
build=${CAVORIN_SOAK_BUILD:-build/release}
batch=${CAVORIN_SOAK_BATCH:-50}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVORIN_TESTS=ON >/dev/null
cmake --build "$build" -j "${CAVORIN_JOBS:-4}" --target test_app >/dev/null
binary=$(find "$build/tests" -name test_app -type f -perm -u+x | head -1)
log="$build/soak-documents.log"
: >"$log"

end=$(( $(date +%s) + seconds ))
first=$seed
round=0
while [ "$(date +%s)" -lt "$end" ]; do
  if [ $(( round % 2 )) -eq 1 ]; then export CAVORIN_SESSION_PRINTER=1; else unset CAVORIN_SESSION_PRINTER; fi
  QT_QPA_PLATFORM=offscreen CAVORIN_SESSION_SEEDS="$seed $batch" CAVORIN_SESSION_STEPS="$steps" \
      "$binary" --gtest_filter='documentSession.*' >>"$log" 2>&1 || true
  seed=$(( seed + batch ))
  round=$(( round + 1 ))
done
total=$(( seed - first ))
failed=$(grep -c "^session seed " "$log" || true)
echo "soak-documents: seeds $first to $(( seed - 1 )): $(( total - failed )) of $total sessions of $steps steps passed (log: $log)"
grep -A40 "^session seed " "$log" | head -200 || true
[ "$failed" -eq 0 ]
