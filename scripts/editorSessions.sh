#!/usr/bin/env bash
# Runs new seeded random sessions of the program editor (typing, Enter, Backspace and Delete,
# block commands, cut, copy and paste, folding, Replace All both ways, Undo and Redo) in the
# running program for as long as asked, and prints how many passed. A failing seed is reported
# with its shortest failing steps. CI runs a fixed list of seeds; this finds new ones.
# Usage: scripts/editorSessions.sh [seconds] [first seed] [build folder]
#   (defaults: 600 seconds, seed 1000, build/release: a Release build without the sanitizers,
#   made when missing; pass build/test to run the sanitizer build instead)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
first=${2:-1000}
build=${3:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVORIN_TESTS=ON >/dev/null
fi
cmake --build "$build" -j "${CAVORIN_JOBS:-$(nproc)}" --target test_app cav_share
mkdir -p "$build/testhome/app"
QT_QPA_PLATFORM=offscreen HOME="$PWD/$build/testhome/app" XDG_CONFIG_HOME="$PWD/$build/testhome/app" \
  CAVORIN_HOME="$PWD/$build/share/cavorin" CAVORIN_EDITOR_SESSION_SECONDS="$seconds" CAVORIN_EDITOR_SESSION_FIRST="$first" \
  "$build/tests/app/test_app" --gtest_filter='editorSessionTest.newSeedsForAsLongAsAsked'
