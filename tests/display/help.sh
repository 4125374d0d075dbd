#!/usr/bin/env bash
# Help as a person reaches it: F1 opens the contents in the help window; Ctrl+F1 on PRINTLN in
# the program editor opens that word's page; F1 on a run-time error's line in the message pane
# opens that message's topic; Exit closes the help window with the program, which ends cleanly.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start

# The help window's title names the page it shows.
help_window() { kit_wait_window "^Cavorin Help - $1\$" 30 "the help window on \"$1\""; }

kit_keys F1
help_wid=$(help_window "Contents") || exit 1
kit_shot contents
# Esc closes it; the main window takes the keys again.
kit_focus "$help_wid"
kit_keys Escape
kit_await_none kit_windows '^Cavorin Help' 10 "the help window after Esc" || exit 1

kit_focus "$main_wid"
kit_keys ctrl+n
kit_settle 30
kit_type "VECTOR v = 1, 2, 3"
kit_keys Return
kit_type "PRINTLN v[5]"
kit_keys Home
kit_keys ctrl+F1
help_window "PRINT, PRINTLN, PRINTPG" >/dev/null || exit 1
kit_shot keyword

# A run-time error: its box answered, its line in the message pane clicked and F1 pressed.
kit_focus "$main_wid"
kit_keys F9
kit_wait_box '^Cavorin$' 60 "the run-time error's box" >/dev/null || exit 1
kit_keys Return
kit_wait_no_box '^Cavorin$' 10 "the run-time error's box"
kit_shot error
# The message line is the lowest band of dark red text on the screen (the program editor marks the
# error's line in the same colour above it): click its first word.
shot="$kit_pictures/$kit_name-$kit_wm-error.png"
width=$(identify -format %w "$shot")
y=$(convert "$shot" -fill white +opaque "#800000" -fill black -opaque "#800000" -scale "1x$(identify -format %h "$shot")!" \
      -depth 16 txt:- |
    awk -v width="$width" 'NR > 1 { split($0, a, "[(,]"); if ((65535 - a[4]) * width / 65535 >= 12) last = NR - 2 }
                           END { print last + 0 }')
[ "$y" -gt 0 ] || kit_fail "no message line of a run-time error on the screen"
x=$(convert "$shot" -crop "${width}x3+0+$((y - 1))" +repage -fill white +opaque "#800000" -fill black -opaque "#800000" \
      -trim -format '%X' info: 2>/dev/null | tr -d '+')
[ -n "$x" ] || kit_fail "no message line of a run-time error on the screen"
kit_focus "$main_wid"
timeout 5 xdotool mousemove $((x + 10)) "$y" click 1
kit_shot clicked
kit_keys F1
help_window "Execution error 3014: Index out of range" >/dev/null || exit 1
kit_shot message-topic

# Exit: the changed program's question answered No; the help window goes with the program, which
# ends by itself with status 0.
kit_focus "$main_wid"
kit_keys alt+F4
for _ in $(seq 300); do
  kit_running || break
  if [ -n "$(kit_boxes '^Exit$')" ]; then
    kit_keys n
    sleep 0.3
  fi
  sleep 0.1
done
kit_running && kit_fail "the program did not quit within 30 s of Exit"
wait "$kit_pid"
status=$?
kit_pid=
[ $status -eq 0 ] || kit_fail "the program quit with status $status"
kit_pass "F1 opened the contents, Ctrl+F1 on PRINTLN its page, F1 on a run-time error's line its topic; Exit closed all"
