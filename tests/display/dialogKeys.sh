#!/usr/bin/env bash
# A dialog's keyboard as a person uses it: a field reached by Tab has its text selected, so that
# what is typed replaces it (it was added to it); Alt with a label's underlined letter goes to
# the field after the label (it did nothing, and in a combo's field it typed the letter). The
# values are read back from the dialog opened again, through the X clipboard.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start_on_samples hello.cav

# Shift+F6 gives the documents the focus; Format > Paragraph.
kit_keys shift+F6
kit_settle 30
paragraph() {
  kit_keys alt+t p
  kit_wait_box '^Paragraph Format$' 20 "the Paragraph Format dialog" >/dev/null || exit 1
  sleep 0.5
}
paragraph
# Tab from the alignment to From Left; Alt+S to Spacing's Before.
kit_keys Tab
kit_type "1.5"
kit_keys alt+s
kit_type "6"
kit_shot paragraph-typed
kit_keys Return
kit_wait_no_box '^Paragraph Format$' 20 "the Paragraph Format dialog"

paragraph
kit_clear_clipboard
kit_keys Tab ctrl+c
kit_expect_clipboard "1.50" "From Left after 1.5 was typed into it, reached by Tab"
kit_clear_clipboard
kit_keys alt+s ctrl+c
kit_expect_clipboard "6" "Spacing's Before after 6 was typed into it, reached by Alt+S"
kit_keys Escape
kit_wait_no_box '^Paragraph Format$' 20 "the Paragraph Format dialog"

# Character Format: Alt+S from the font's name goes to the size, and 14 typed there is the size.
kit_keys alt+t c
kit_wait_box '^Character Format$' 20 "the Character Format dialog" >/dev/null || exit 1
sleep 0.5
kit_keys alt+s
kit_type "14"
kit_clear_clipboard
kit_keys alt+f ctrl+c
kit_expect_clipboard "Times New Roman" "the font's name after Alt+S and 14 (the s typed into it once)"
kit_clear_clipboard
kit_keys alt+s ctrl+c
kit_expect_clipboard "14" "the size typed after Alt+S"
kit_shot character
kit_keys Escape
kit_wait_no_box '^Character Format$' 20 "the Character Format dialog"

# Define Styles: Paragraph... by its letter, closed with Escape; the focus is back on that button,
# and Return presses OK, the button drawn as the default (it opened Paragraph... again).
kit_keys alt+t d
kit_wait_box '^Define Styles$' 20 "the Define Styles dialog" >/dev/null || exit 1
sleep 0.5
kit_keys alt+p
kit_wait_box '^Paragraph Format$' 20 "the Paragraph Format dialog of Define Styles" >/dev/null || exit 1
sleep 0.5
kit_keys Escape
kit_wait_no_box '^Paragraph Format$' 20 "the Paragraph Format dialog of Define Styles"
sleep 0.5
kit_shot define-styles-after-paragraph
kit_keys Return
kit_wait_no_box '^Define Styles$' 20 "Define Styles after Return (Return opened Paragraph... again?)"
[ "$(kit_count_boxes '^Paragraph Format$')" -eq 0 ] || kit_fail "Return after Paragraph... opened it again"
kit_pass "Tab selected the field it reached, Alt with a label's letter went to the label's field, and Return after a sub-dialog of Define Styles pressed OK"
