#!/usr/bin/env bash
# Runs cases of a test suite on a real X server (Xvfb) instead of the offscreen platform: with
# the openbox window manager, or with none, where nothing places, maximises or focuses windows.
# The suite's own checks decide; the X server and the window manager end with the run.
# Usage: onDisplay.sh wm|bare TEST-PROGRAM GTEST-FILTER WORK-FOLDER
set -uo pipefail

say() { echo "on display: $*" >&2; }

if [ "${1:-}" != --inside ]; then
  if [ $# -ne 4 ]; then
    say "usage: $0 wm|bare TEST-PROGRAM GTEST-FILTER WORK-FOLDER"
    exit 2
  fi
  tools=(xvfb-run Xvfb xauth xprop timeout)
  [ "$1" = wm ] && tools+=(openbox)
  for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null; then
      say "$tool is not installed (scripts/setup.sh installs it); skipped"
      exit 77
    fi
  done
  limit=${CAVORIN_XVFB_SECONDS:-240}
  # xvfb-run -a takes a free display number, so several runs can share the machine.
  timeout -k 10 "$limit" xvfb-run -a -s "-screen 0 1600x1000x24 -nolisten tcp" bash "$0" --inside "$@"
  status=$?
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    say "the run did not end within $limit s"
    exit 1
  fi
  exit $status
fi

shift
mode=$1
program=$(realpath "$2")
filter=$3
work=$(realpath -m "$4")/$mode
rm -rf "$work"
mkdir -p "$work/home/.config" || exit 1
mkdir -m 700 "$work/runtime" || exit 1
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
export QT_QPA_PLATFORM=xcb

wm=
if [ "$mode" = wm ]; then
  openbox >"$work/openbox.txt" 2>&1 &
  wm=$!
  trap 'kill "$wm" 2>/dev/null' EXIT
  # The window manager announces itself on the root window once it runs.
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { say "openbox did not start"; exit 1; }
fi

"$program" --gtest_brief=1 --gtest_filter="$filter"
