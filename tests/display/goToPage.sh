#!/usr/bin/env bash
# Go to Page answered by keys: in a Report of one page, the caret at the end of its second line,
# Alt+S P opens Go to Page, a page number beyond the last is typed and Return closes it; the
# caret then stands at the top of the only page, so text typed there is alone at its line's start.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start_on_samples hello.cav

# Shift+F6 gives the documents the focus: the Report takes two lines.
kit_keys shift+F6
kit_settle 30
kit_type "alpha"
kit_keys Return
kit_type "beta"
kit_shot typed

kit_keys alt+s p
kit_wait_box '^Go to Page$' 20 "the Go to Page dialog" >/dev/null || exit 1
sleep 0.5
kit_type "5"
kit_shot open
kit_keys Return
kit_wait_no_box '^Go to Page$' 20 "the Go to Page dialog after Return"
kit_shot closed

kit_clear_clipboard
kit_type "Z"
kit_keys shift+Home ctrl+c
kit_expect_clipboard "Z" "the line start after Go to Page 5 (Z typed there, selected back to the line's start)"
kit_pass "Go to Page took the typed number on Return and moved the caret to the only page's top"
