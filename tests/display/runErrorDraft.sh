#!/usr/bin/env bash
# A run that printed lines into the Draft and then read past a vector's end: once the error's
# box is answered, the Draft still shows its page and its lines (it stood blank, white without
# its page's frame, until Ctrl+Home drew it again).
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start

kit_keys ctrl+n
kit_settle 30
kit_type 'FOR i = 1 TO 80 PRINTLN "output line ", i'
kit_keys Return
kit_type "VECTOR v = 1, 2, 3"
kit_keys Return
kit_type "PRINTLN v[5]"
kit_shot typed
kit_keys F9

kit_wait_box '^Cavorin$' 60 "the run-time error's box" >/dev/null || exit 1
sleep 2
kit_shot error-box
kit_keys Return
kit_wait_no_box '^Cavorin$' 10 "the run-time error's box"
sleep 1
kit_shot answered
# Bands of dark rows on the whole screen: menus, bars, the program's three lines and the message
# take about fifteen; the Draft's lines of output add one each (a blank Draft adds none).
picture=$kit_pictures/$kit_name-$kit_wm-answered.png
lines=$(convert "$picture" -colorspace gray -threshold 50% -negate -scale "1x$(identify -format %h "$picture")!" -depth 16 txt:- |
  awk -v width="$(identify -format %w "$picture")" 'NR > 1 { split($0, a, "[(,]"); ink = a[3] * width / 65535;
                                    if (ink >= 12) { if (last == "" || NR - last >= 4) lines++; last = NR } }
                           END { print lines + 0 }')
[ "$lines" -ge 40 ] || kit_fail "after the box the screen shows $lines bands of dark rows: the Draft's output is not drawn"
kit_pass "after the run-time error's box the Draft shows its output ($lines bands of dark rows)"
