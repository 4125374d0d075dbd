#!/usr/bin/env bash
# A run that asks its user: INPUT offers the variable's value selected, so that what is typed
# replaces it (it was added to it), and a pop-up menu holds the run until its choice (the run
# went on with 0 under the open menu). The Draft's line is read back through the X clipboard.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start

kit_keys ctrl+n
kit_settle 30
for line in 'x = 3' 'INPUT "Value of x" x' 'k = MENU(10, 20, "one")' 'PRINTLN x * 2 + k'; do
  kit_type "$line"
  kit_keys Return
done
kit_keys F9

kit_wait_box '^Value of x$' 60 "the INPUT dialog" >/dev/null || exit 1
sleep 0.5
kit_type "7"
kit_shot input
kit_keys Return
kit_wait_no_box '^Value of x$' 20 "the INPUT dialog"
# The menu grabs the keyboard while it is open; Down and Return choose its one entry.
sleep 1.5
kit_shot menu
kit_keys Down Return
kit_settle 30
kit_shot ran

# The run ends with the Draft showing its line, and the keys there.
kit_keys ctrl+Home shift+End
kit_clear_clipboard
kit_keys ctrl+c
copied=
for _ in $(seq 25); do
  copied=$(kit_clipboard | sed 's/ *$//')
  [ "$copied" = "15" ] && break
  sleep 0.2
done
[ "$copied" = "15" ] || kit_fail "the Draft's line reads \"$copied\", not 15 (7 typed over the offered 3, the menu's entry 1)"
kit_pass "INPUT's typed value replaced the offered one and the run waited for the menu's choice"
