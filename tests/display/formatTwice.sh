#!/usr/bin/env bash
# Two format commands on one selected word (Ctrl+B then Ctrl+U; Ctrl+U then Ctrl+I): the word
# after it keeps the look of the words before it. The format bar shows the format at the caret:
# with the caret in the first word and in the last, the top of the window (menus, format bar,
# tool bar) must look the same.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start_on_samples hello.cav

# The strip above the document's text, as the screen shows it now.
top_strip() {
  kit_settle 30
  convert "$kit_work/settled.png" -crop 1600x120+0+0 +repage "$1"
}

# Shift+F6 gives the documents the focus.
kit_keys shift+F6
kit_settle 30
n=0
for pair in "ctrl+b ctrl+u" "ctrl+u ctrl+i"; do
  n=$((n + 1))
  kit_type "alpha beta gamma"
  # "beta " selected as a person does: Home, Ctrl+Right to it, Shift+Ctrl+Right over it.
  kit_keys Home ctrl+Right ctrl+shift+Right
  kit_keys $pair
  kit_keys Home Right
  top_strip "$kit_work/first-$n.png"
  kit_keys End Left
  top_strip "$kit_work/last-$n.png"
  kit_shot "pair-$n"
  differing=$(kit_differing "$kit_work/first-$n.png" "$kit_work/last-$n.png")
  if [ "$differing" -ne 0 ]; then
    cp "$kit_work/first-$n.png" "$kit_pictures/$kit_name-$kit_wm-first-$n.png"
    cp "$kit_work/last-$n.png" "$kit_pictures/$kit_name-$kit_wm-last-$n.png"
    kit_fail "after $pair the format bar shows another format in the last word than in the first ($differing pixels)"
  fi
  kit_keys End Return
done
kit_pass "two format commands in a row changed the selected word alone"
