#!/usr/bin/env bash
# The desktop program on a real X server (Xvfb): started on a sample program with a fresh per-user
# folder, driven by the keys a person presses (Copy, Compile, Run, Exit), photographed before it
# quits, its copied text read by another program through the X clipboard, and expected to end with status 0 having written its ini file. Every wait is bounded; on a
# timeout the program is killed and the session fails saying what it waited for.
# Usage: xvfbSession.sh CAVORIN SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER
set -uo pipefail

say() { echo "xvfb session: $*" >&2; }

if [ "${1:-}" != --inside ]; then
  if [ $# -ne 4 ]; then
    say "usage: $0 CAVORIN SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER"
    exit 2
  fi
  for tool in xvfb-run Xvfb xauth xdotool xclip import compare timeout; do
    if ! command -v "$tool" >/dev/null; then
      say "$tool is not installed (scripts/setup.sh installs it); skipped"
      exit 77
    fi
  done
  limit=${CAVORIN_XVFB_SECONDS:-150}
  # xvfb-run -a takes a free display number, so sessions of several builds can run at once.
  timeout -k 10 "$limit" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" --inside "$@"
  status=$?
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    say "the session did not end within $limit s"
    exit 1
  fi
  exit $status
fi

shift
cavorin=$(realpath "$1")
source=$(realpath "$2")
work=$(realpath -m "$3")
pictures=$(realpath -m "$4")

rm -rf "$work"
mkdir -p "$work/home/.config" "$work/program" "$pictures" || exit 1
mkdir -m 700 "$work/runtime" || exit 1
cp "$source/samples/hello.cav" "$work/program/" || exit 1
program=$work/program/hello.cav
ini=$work/home/.config/cavorin/Cavorin.ini

# Nothing of the user's: settings, caches and runtime files all live in the work folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime
export CAVORIN_HOME=$source/
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
export LSAN_OPTIONS=suppressions=$source/tests/support/lsan-suppressions.txt

"$cavorin" "$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
pid=$!
running() { kill -0 "$pid" 2>/dev/null; }
trap 'if running; then kill -9 "$pid" 2>/dev/null; fi' EXIT

fail() {
  say "$*"
  if [ -n "${wid:-}" ] && running; then
    import -silent -window "$wid" "$pictures/xvfb-failed.png" 2>/dev/null &&
      say "the window as it was: $pictures/xvfb-failed.png"
  fi
  if running; then kill -9 "$pid" 2>/dev/null; fi
  if [ -s "$work/stderr.txt" ]; then
    say "the program's standard error:"
    tail -n 40 "$work/stderr.txt" >&2
  fi
  exit 1
}

# The main window, once it is shown (the splash before it has no title).
wid=
for _ in $(seq 300); do
  running || fail "the program ended before its main window appeared"
  wid=$(timeout 5 xdotool search --onlyvisible --name '^Cavorin$' 2>/dev/null | head -n 1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || fail "the main window did not appear within 60 s"

# Without a window manager nothing activates the window: give it the input focus directly.
focused=0
for _ in $(seq 50); do
  running || fail "the program ended before it had the focus"
  timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 ||
    timeout 5 xdotool windowfocus --sync "$wid" >/dev/null 2>&1
  if [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; then
    focused=1
    break
  fi
  sleep 0.1
done
[ $focused -eq 1 ] || fail "the main window did not take the input focus"

capture() { timeout 10 import -silent -window "$wid" "$1" 2>/dev/null || fail "no screenshot of the main window"; }
# How many pixels two pictures differ in (compare may print large counts as 1.2e+04).
differing() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 + 0 }'; }
# Until two captures a short moment apart differ in no more than the caret's pixels.
settle() {
  local limit=$1 out=$2 before="$work/settle-a.png" after="$work/settle-b.png"
  capture "$before"
  for _ in $(seq $((limit * 5))); do
    sleep 0.2
    capture "$after"
    if [ "$(differing "$before" "$after")" -le 60 ]; then
      mv "$after" "$out"
      return 0
    fi
    mv "$after" "$before"
  done
  fail "the window kept changing for $limit s"
}
keys() { timeout 10 xdotool key --clearmodifiers "$@" || fail "xdotool could not press $*"; }

settle 30 "$work/start.png"
cp "$work/start.png" "$pictures/xvfb-start.png"

# Copy the whole program text (Ctrl+Home, Shift+Ctrl+End, Ctrl+C) and read it from another
# process: the X clipboard between two programs.
keys ctrl+Home shift+ctrl+End ctrl+c
expected=$(tr -d '\r' <"$source/samples/hello.txt")
copied=
for _ in $(seq 50); do
  running || fail "the program ended after Copy"
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
  [ "$copied" = "$expected" ] && break
  sleep 0.2
done
[ "$copied" = "$expected" ] || fail "another program read \"$copied\" from the clipboard, not the program's text"
keys ctrl+Home
settle 30 "$work/start.png"

# Compile (Ctrl+F9), then Run (F9): the Draft receives the program's lines.
keys ctrl+F9
keys F9
changed=0
for _ in $(seq 150); do
  running || fail "the program ended while compiling or running"
  capture "$work/now.png"
  if [ "$(differing "$work/start.png" "$work/now.png")" -gt 200 ]; then
    changed=1
    break
  fi
  sleep 0.2
done
[ $changed -eq 1 ] || fail "Compile and Run changed nothing on screen within 30 s: the keys did not reach the program"
settle 30 "$work/ran.png"
cp "$work/ran.png" "$pictures/xvfb-ran.png"

# Exit (Alt+F4): the program ends by itself with status 0.
keys alt+F4
for _ in $(seq 300); do
  running || break
  sleep 0.1
done
running && fail "the program did not quit within 30 s of Exit"
wait "$pid"
status=$?
if [ $status -ne 0 ]; then
  wid=
  fail "the program quit with status $status"
fi

[ -s "$ini" ] || fail "no ini file was written at $ini"
grep -qxF "$program" "$ini" || fail "the ini file does not name the open program $program"
say "passed: main window $wid, pictures in $pictures"
exit 0
