#!/usr/bin/env bash
# Every kind of modal dialog, opened by its key or menu and closed with Esc and with OK (or its
# answer key), hands the keyboard back: text typed right after it closes reaches the pane that
# had the focus, read back by another program through the X clipboard. So do the spelling
# dialog and the format bar's size list.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start_on_samples hello.cav arrays.cav

# One round: the keys that open the dialog, the window it opens, what is typed into it, the keys
# that close it; then typing must reach the pane again.
round() {
  local stage=$1 title=$2 open=$3 typed=$4 close=$5
  # shellcheck disable=SC2086
  kit_keys $open
  kit_wait_box "$title" 20 "the dialog of stage $stage" >/dev/null || exit 1
  sleep 0.5
  [ -n "$typed" ] && kit_type "$typed"
  kit_shot "$stage-open"
  # shellcheck disable=SC2086
  kit_keys $close
  kit_wait_no_box "$title" 20 "the dialog of stage $stage"
  kit_typing_reaches_pane "after $stage" "text typed after the dialog of stage $stage closed"
}

round find-esc '^Find$' shift+F3 "" Escape
round find-ok '^Find$' shift+F3 "PRINT" Return
round replace-esc '^Replace$' shift+F2 "" Escape
round goto-esc '^Go to Line$' "alt+s l" "" Escape
round goto-ok '^Go to Line$' "alt+s l" "1" Return
round options-esc '^Editor Options$' "alt+o e" "" Escape
round options-ok '^Editor Options$' "alt+o e" "" Return
round print-esc "^Print Editor's Content$" ctrl+p "" Escape
# Return prints (the default OK, not Setup...) on the PDF printer.
round print-ok "^Print Editor's Content$" ctrl+p "" Return
# A message box: closing the changed program asks; Esc is Cancel and the program stays.
round box-esc '.' ctrl+F4 "" Escape
round open-esc '^Open' ctrl+o "" Escape
# The file dialog's OK opens the other program, whose editor then takes the keys.
round open-ok '^Open' ctrl+o "$kit_work/program/arrays.cav" Return
kit_shot opened

# Save As onto a file that exists asks once, in the program's own words ("Replace existing"): the
# file dialog used to ask first as well. No brings the dialog back; Esc leaves it.
kit_keys alt+f a
kit_wait_box '^Save Program As$' 20 "the Save As dialog" >/dev/null || exit 1
sleep 0.5
kit_type "$kit_work/program/hello.cav"
kit_keys Return
kit_wait_box '^Save As$' 20 "the question before replacing hello.cav" >/dev/null || exit 1
kit_shot replace-question
kit_keys n
kit_wait_box '^Save Program As$' 20 "the Save As dialog again after No" >/dev/null || exit 1
sleep 0.5
kit_keys Escape
kit_wait_no_box '^Save Program As$' 20 "the Save As dialog"
kit_typing_reaches_pane "after save-as" "text typed after the Save As dialog closed"

# Replace All with Verify in the program editor, answered y, n, y: the first occurrence offered
# is the one Yes replaces (the editor's late focus once took its highlight away first).
kit_keys ctrl+End Return
kit_type "one two one two one"
kit_keys ctrl+Home shift+F2
kit_wait_box '^Replace$' 20 "the Replace dialog" >/dev/null || exit 1
sleep 0.5
kit_keys ctrl+a
kit_type "one"
kit_keys Tab ctrl+a
kit_type "three"
kit_keys alt+a
kit_wait_box '^Replace this occurrence' 20 "the box asking about each occurrence" >/dev/null || exit 1
sleep 0.5
kit_keys y
sleep 0.5
kit_keys n
sleep 0.5
kit_keys y
kit_wait_no_box '^Replac' 20 "the box asking about each occurrence"
kit_shot replaced
kit_clear_clipboard
kit_keys ctrl+End Home shift+End ctrl+c
kit_expect_clipboard "three two one two three" "the line after Replace All answered y, n, y"

# The equation editor, from the Report (Shift+F6 gives the documents the focus): typing right
# after it opens reaches its pane (which keeps Esc and Return for itself), and the Report takes
# the keys again after Cancel and after OK, buttons without keys clicked where the dialog's
# template puts them (dialog units of 6 x 13 base units, row 80 + 6).
kit_keys shift+F6
kit_settle 30
equation() {
  local stage=$1 button_x=$2 answer=$3 wid before after
  kit_keys ctrl+q
  wid=$(kit_wait_box '^Cavorin Equation Editor$' 30 "the equation editor") || exit 1
  kit_settle 30
  before=$kit_work/$stage-before.png
  cp "$kit_work/settled.png" "$before"
  kit_type "x"
  kit_shot "$stage-typed"
  after=$kit_pictures/$kit_name-$kit_wm-$stage-typed.png
  [ "$(kit_differing "$before" "$after")" -gt 20 ] || kit_fail "typing into the equation editor right after it opened changed nothing"
  timeout 10 xdotool mousemove --window "$wid" --sync $((button_x * 6 / 4)) $((86 * 13 / 8)) click 1 ||
    kit_fail "no click on the button"
  # Cancel asks whether to discard the changed equation: the key y answers Yes.
  if [ -n "$answer" ]; then
    sleep 2
    kit_shot "$stage-question"
    kit_keys "$answer"
  fi
  kit_wait_no_box '^Cavorin Equation Editor$' 20 "the equation editor ($stage)"
  kit_shot "$stage-closed"
  kit_typing_reaches_pane "after $stage" "text typed into the Report after the equation editor closed ($stage)"
}
equation equation-cancel $((360 + 30)) y
equation equation-ok $((295 + 30)) ""

# Word Spelling (Ctrl+W) on a misspelled word, closed with Esc: the window frame once took
# Ctrl+W as its own Close, and Esc there ended the program.
kit_type " Thiss"
round spelling-esc '^Word Spelling$' "ctrl+Left ctrl+w" "" Escape

# A size chosen in the format bar's list with the mouse and the keys (the list at its place on
# the bar, in the main window's own coordinates): the keys went to the list (the line selected
# last is still there to copy), and typing goes on in the Report.
timeout 10 xdotool mousemove --window "$main_wid" --sync 285 34 click 1 || kit_fail "no click on the size list"
sleep 0.5
kit_shot size-list-open
kit_type "20"
kit_keys Return
kit_clear_clipboard
kit_keys ctrl+c
kit_expect_clipboard "after spelling-esc" "the Report's selection after a size was chosen in the format bar's list"
kit_typing_reaches_pane "after the size list" "text typed after a size was chosen in the format bar's list"

# Insert > Date with the format chosen by the arrow keys: the keys' choice is the one inserted.
kit_keys End Return alt+i d
kit_wait_box '^Date$' 20 "the Date dialog" >/dev/null || exit 1
sleep 0.5
kit_keys Down Down Down Down Down Return
kit_wait_no_box '^Date$' 20 "the Date dialog"
kit_clear_clipboard
kit_keys shift+Home ctrl+c
kit_expect_clipboard "$(LC_ALL=C date '+%B %-d, %Y')" "the date inserted in the format the arrow keys chose"
kit_shot done
kit_pass "each modal dialog handed the keyboard back to the pane that had it"
