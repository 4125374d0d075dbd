#!/usr/bin/env bash
# A first start covers the screen and a new program window takes typed text: the main window
# opens over the screen's work area (also where no window manager maximises it), then Ctrl+N, a
# line typed, selected and copied, read back by another program through the X clipboard.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start
kit_shot first-start
kit_expect_covers_screen "$main_wid" "the main window at a first start"

kit_keys ctrl+n
kit_settle 30
kit_typing_reaches_pane "PRINTLN 42" "text typed into a new program"
kit_shot typed
kit_pass "typed text reached the new program's editor"
