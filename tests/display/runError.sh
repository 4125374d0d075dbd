#!/usr/bin/env bash
# A run-time error in a run: exactly one box and one message line, nothing of the run going on
# under the box, the run ended; and the program still answering keys afterwards: a paused run's
# Stop question "Stop Program<3>?" answered with the keys n and y, a new program taking text.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start

kit_keys ctrl+n
kit_settle 30
kit_type "VECTOR v = 1, 2, 3"
kit_keys Return
kit_type "PRINTLN v[5]"
kit_shot typed
kit_keys F9

kit_wait_box '^Cavorin$' 60 "the run-time error's box" >/dev/null || exit 1
# Long enough for a run that met its error again under the box to show more boxes.
sleep 3
kit_shot error-box
count=$(kit_count_boxes '^Cavorin$')
[ "$count" -eq 1 ] || kit_fail "the run-time error showed $count boxes, not one"

# The box has the keys: Return answers it, and no other box follows.
kit_keys Return
kit_wait_no_box '^Cavorin$' 10 "the run-time error's box"
sleep 2
count=$(kit_count_boxes '^Cavorin$')
[ "$count" -eq 0 ] || kit_fail "after the box was answered $count more boxes came"
kit_shot error-answered
# The message pane shows the error once: one line of its dark red text on the screen.
lines=$(kit_text_lines "$kit_pictures/$kit_name-$kit_wm-error-answered.png" "#800000")
[ "$lines" -eq 1 ] || kit_fail "the message pane shows $lines lines of run-time errors, not one"

# A run that pauses (PAUSE): Stop (F5) asks; n answers No and the run stays (Stop asks again),
# y answers Yes and the run ends.
kit_keys ctrl+n
kit_settle 30
kit_type "PAUSE"
kit_keys Return
kit_type "PRINTLN 9"
kit_keys F9
kit_settle 30
kit_keys F5
kit_wait_box '^Stop$' 20 "the question \"Stop Program<3>?\"" >/dev/null || exit 1
kit_keys n
kit_wait_no_box '^Stop$' 10 "the question \"Stop Program<3>?\" after the key n"
kit_keys F5
kit_wait_box '^Stop$' 20 "the question \"Stop Program<3>?\" asked again" >/dev/null || exit 1
kit_shot stop-question
kit_keys y
kit_wait_no_box '^Stop$' 10 "the question \"Stop Program<3>?\" after the key y"
kit_shot stopped

# And goes on taking keys: a new program takes typed text.
kit_keys ctrl+n
kit_settle 30
kit_typing_reaches_pane "PRINTLN 7" "text typed into a new program after the run was stopped"
kit_pass "one box, one message line, the run ended; Stop answered with n and y, a new program taking text"
