#!/usr/bin/env bash
# File > New from a window whose Report has the focus: the new program's editor takes the focus,
# and its keys with it. Ctrl+Y (Delete Line, a key of the editor's alone) deletes the first of two
# typed lines, and the line left is read back by another program through the X clipboard.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start_on_samples hello.cav

kit_keys shift+F6
kit_settle 30
kit_keys ctrl+n
kit_settle 30
kit_type "abc"
kit_keys Return
kit_type "def"
kit_keys ctrl+Home ctrl+y
kit_shot deleted
kit_clear_clipboard
kit_keys End shift+Home ctrl+c
kit_expect_clipboard "def" "the first line after Ctrl+Y in the new program"
kit_pass "the new program's editor took Ctrl+Y as Delete Line"
