#!/usr/bin/env bash
# A new program window takes typed text: Ctrl+N, a line typed, selected and copied, read back by
# another program through the X clipboard. The smallest use of the shared kit.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start

kit_keys ctrl+n
kit_settle 30
kit_typing_reaches_pane "PRINTLN 42" "text typed into a new program"
kit_shot typed
kit_pass "typed text reached the new program's editor"
