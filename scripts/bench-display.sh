#!/usr/bin/env bash
# Runs one benchmark program of a Release build on a real display: its own Xvfb of 1280 x 1024
# with openbox, the program maximised there as a person has it. The arguments after the
# program go to it, e.g.
#   bash scripts/bench-display.sh build/bench/bench/app/bench_app --benchmark_filter=PrintlnIntoDraft
set -euo pipefail
program=${1:?usage: bench-display.sh BENCH-PROGRAM [ARGUMENTS...]}
shift
work=$(mktemp -d)
xvfb= wm=
cleanup() {
  for p in $wm $xvfb; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$work/number" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/number" ] && break; sleep 0.1; done
[ -s "$work/number" ] || { echo "bench-display.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$work/number")
unset XAUTHORITY WAYLAND_DISPLAY
mkdir -p "$work/home/.config"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$program" "$@"
