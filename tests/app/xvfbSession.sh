#!/usr/bin/env bash
# The desktop program on a real X server (Xvfb, no window manager): started on a sample program
# with a fresh per-user folder, driven by the keys a person presses (Copy, Compile, Run, Exit),
# photographed before it quits, its copied text read by another program through the X clipboard,
# and expected to end with status 0 having written its ini file.
# Usage: xvfbSession.sh CAVORIN SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER none
kit_seconds=150
source "$(dirname "$0")/../display/displayKit.sh"
kit_begin "$@"
cp "$kit_source/samples/hello.cav" "$kit_work/program/" || exit 1
program=$kit_work/program/hello.cav
ini=$kit_work/home/.config/cavorin/Cavorin.ini
kit_start "$program"
kit_shot start

# Copy the whole program text and read it from another process: the X clipboard between two
# programs.
kit_clear_clipboard
kit_keys ctrl+Home shift+ctrl+End ctrl+c
kit_expect_clipboard "$(tr -d '\r' <"$kit_source/samples/hello.txt")" "the program's text"
kit_keys ctrl+Home
kit_settle 30
cp "$kit_work/settled.png" "$kit_work/start.png"

# Compile (Ctrl+F9), then Run (F9): the Draft receives the program's lines.
kit_keys ctrl+F9
kit_keys F9
changed=0
for _ in $(seq 150); do
  kit_running || kit_fail "the program ended while compiling or running"
  kit_capture "$kit_work/now.png"
  if [ "$(kit_differing "$kit_work/start.png" "$kit_work/now.png")" -gt 200 ]; then
    changed=1
    break
  fi
  sleep 0.2
done
[ $changed -eq 1 ] || kit_fail "Compile and Run changed nothing on screen within 30 s: the keys did not reach the program"
kit_shot ran

# Exit (Alt+F4): the program ends by itself with status 0, having written its ini file.
kit_keys alt+F4
for _ in $(seq 300); do
  kit_running || break
  sleep 0.1
done
kit_running && kit_fail "the program did not quit within 30 s of Exit"
wait "$kit_pid"
status=$?
kit_pid=
[ $status -eq 0 ] || kit_fail "the program quit with status $status"
[ -s "$ini" ] || kit_fail "no ini file was written at $ini"
grep -qxF "$program" "$ini" || kit_fail "the ini file does not name the open program $program"
kit_pass "Copy, Compile, Run and Exit; pictures in $kit_pictures"
