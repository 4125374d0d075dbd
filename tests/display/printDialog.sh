#!/usr/bin/env bash
# File > Print on the Report, answered as a person does: Esc, the Cancel button and (under a
# window manager) the title bar's close button print nothing; Return on OK prints one PDF
# (no printer is installed here: the PDF printer writes into ~/Documents). The printed page
# shows the underlined word's line under that word, not at the sheet's edge.
source "$(dirname "$0")/displayKit.sh"
kit_begin "$@"
kit_start_on_samples hello.cav

pdfs() { find "$kit_work/home" -name '*.pdf' 2>/dev/null | grep -c .; }
open_print() {
  kit_keys ctrl+p
  print_wid=$(kit_wait_box '^Print Document$' 20 "the Print dialog after $1") || exit 1
  sleep 0.5
}
expect_no_print() {
  kit_wait_no_box '^Print Document$' 10 "the Print dialog after $1"
  sleep 2
  [ "$(pdfs)" -eq 0 ] || kit_fail "$1 printed: $(find "$kit_work/home" -name '*.pdf')"
}

# Shift+F6 gives the documents the focus; the last word is underlined.
kit_keys shift+F6
kit_settle 30
kit_type "plain words then underlined"
kit_keys ctrl+shift+Left ctrl+u
kit_shot typed

open_print "Ctrl+P"
kit_shot dialog
kit_keys Escape
expect_no_print "Esc"

# The Cancel button clicked: it stands right of the range, below OK (dialog units 140,60 52x14
# of 200x104).
open_print "Esc"
eval "$(timeout 5 xdotool getwindowgeometry --shell "$print_wid")"
timeout 5 xdotool mousemove --window "$print_wid" $((WIDTH * 166 / 200)) $((HEIGHT * 67 / 104)) click 1 ||
  kit_fail "xdotool could not click Cancel"
expect_no_print "the Cancel button"

if [ "$kit_wm" = openbox ]; then
  # The window manager's close (the title bar's button, Alt+F4).
  open_print "Cancel"
  kit_keys alt+F4
  expect_no_print "the close button"
fi

open_print "the dialogs before"
kit_keys Return
for _ in $(seq 100); do
  [ "$(pdfs)" -ge 1 ] && break
  sleep 0.2
done
sleep 2
[ "$(pdfs)" -eq 1 ] || kit_fail "OK printed $(pdfs) PDF files, not one"
kit_shot printed

# The printed underline: rows under the word's box (pdftotext's, in points) that are dark over
# most of its width, on the page at 72 dots per inch (one pixel a point).
pdf=$(find "$kit_work/home" -name '*.pdf' | head -1)
cp "$pdf" "$kit_pictures/$kit_name-$kit_wm-printed.pdf"
if command -v pdftoppm >/dev/null && command -v pdftotext >/dev/null; then
  pdftoppm -gray -r 72 -f 1 -l 1 -singlefile "$pdf" "$kit_work/page" || kit_fail "pdftoppm could not read $pdf"
  box=$(pdftotext -bbox -f 1 -l 1 "$pdf" - | grep '>underlined<' | head -1)
  [ -n "$box" ] || kit_fail "the printed page has no word \"underlined\""
  num() { sed -n "s/.* $1=\"\\([0-9.]*\\)\".*/\\1/p" <<<"$box" | cut -d. -f1; }
  left=$(num xMin) right=$(num xMax) bottom=$(num yMax)
  width=$((right - left - 2))
  found=0
  for y in $(seq $((bottom - 3)) $((bottom + 4))); do
    dark=$(convert "$kit_work/page.pgm" -crop "${width}x1+$((left + 1))+$y" -threshold 60% -format '%[fx:1-mean]' info:)
    awk -v d="$dark" 'BEGIN { exit !(d >= 0.9) }' && found=1
  done
  [ "$found" -eq 1 ] || kit_fail "no printed line under \"underlined\" (box $left..$right, bottom $bottom)"
fi
kit_pass "Esc, Cancel and the close button printed nothing; OK printed one PDF, its underline under its word"
