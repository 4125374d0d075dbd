# What every real-display check shares, sourced by each check script: its own X server (Xvfb on a
# free display, found with -displayfd), a window manager or none, a fresh per-user folder, the
# desktop program started in it, the keys a person presses, screenshots of the whole screen and
# the text another program reads from the X clipboard. Every wait is bounded; on a failure the
# screen is photographed and the program's standard error shown.
#
# A check script:
#   source "$(dirname "$0")/displayKit.sh"
#   kit_begin "$@"              # PROGRAM SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER WM(openbox|none) [MORE...]
#   kit_start [ARGUMENTS...]    # the program, up to its focused main window ($main_wid)
#   kit_start_on_samples NAME.. # the same on a copy of a sample (and others beside it)
#   ... kit_keys, kit_type, kit_wait_window, kit_shot, kit_clipboard ...
#   kit_pass "what passed"
# PROGRAM is the desktop program (or a test program the script runs itself, in kit_user_folder);
# MORE arguments are left to the script in kit_more. A script may set kit_seconds (the time limit
# of the whole check) before kit_begin.
#
# Pictures go to PICTURES-FOLDER/<check>-<wm>-<stage>.png; the work folder holds the per-user
# folder, the program's output and the X server's log.

say() { echo "${kit_name:-display}[${kit_wm:-?}]: $*" >&2; }

# Runs the whole check under one time limit: the script re-enters itself with --inside.
kit_begin() {
  if [ "${1:-}" != --inside ]; then
    kit_name=$(basename "$0" .sh)
    kit_wm=${5:-?}
    if [ $# -lt 5 ] || { [ "$5" != openbox ] && [ "$5" != none ]; }; then
      say "usage: $0 PROGRAM SOURCE-FOLDER WORK-FOLDER PICTURES-FOLDER openbox|none [MORE...]"
      exit 2
    fi
    local tools=(Xvfb xdotool xclip xprop import compare timeout)
    [ "$5" = openbox ] && tools+=(openbox)
    for tool in "${tools[@]}"; do
      if ! command -v "$tool" >/dev/null; then
        say "$tool is not installed (scripts/setup.sh installs it); skipped"
        exit 77
      fi
    done
    local limit=${CAVORIN_DISPLAY_SECONDS:-${kit_seconds:-540}}
    timeout -k 10 "$limit" bash "$0" --inside "$@"
    local status=$?
    if [ $status -eq 124 ] || [ $status -eq 137 ]; then
      say "the check did not end within $limit s"
      exit 1
    fi
    exit $status
  fi
  shift
  kit_name=$(basename "$0" .sh)
  kit_program=$(realpath "$1")
  kit_source=$(realpath "$2")
  kit_wm=$5
  kit_work=$(realpath -m "$3")/$kit_name-$kit_wm
  kit_pictures=$(realpath -m "$4")
  kit_more=("${@:6}")
  main_wid=
  kit_known=
  kit_pid=
  kit_xvfb=
  kit_openbox=
  kit_why=
  trap kit_cleanup EXIT
  rm -rf "$kit_work"
  mkdir -p "$kit_work/home/.config" "$kit_work/program" "$kit_pictures" || exit 1
  mkdir -m 700 "$kit_work/runtime" || exit 1
  kit_start_display
}

kit_cleanup() {
  local p
  for p in "$kit_pid" "$kit_openbox" "$kit_xvfb"; do
    [ -n "$p" ] && kill -9 "$p" 2>/dev/null
  done
  return 0
}

# Xvfb picks a free display and writes its number through descriptor 5. A display counts once a
# client has reached it and the window manager has taken it; the start is tried three times, a
# little later each time, since a server or window manager just ended may still hold the display
# for a moment (CTest also runs the checks that start an X server one at a time).
kit_start_display() {
  local attempt
  for attempt in 1 2 3; do
    [ "$attempt" -gt 1 ] && sleep "$attempt"
    kit_try_display && return 0
    local p
    for p in "$kit_openbox" "$kit_xvfb"; do
      [ -n "$p" ] && { kill -9 "$p" 2>/dev/null; wait "$p" 2>/dev/null; }
    done
    kit_openbox=
    kit_xvfb=
    for p in xvfb openbox; do
      [ -f "$kit_work/$p.log" ] && mv "$kit_work/$p.log" "$kit_work/$p-$attempt.log"
    done
  done
  kit_fail "no display in three starts: $kit_why (logs: $kit_work/xvfb-*.log, $kit_work/openbox-*.log)"
}

# kit_try_display: one start of Xvfb and, where asked, openbox; kit_why says what failed.
kit_try_display() {
  local numberFile=$kit_work/display-number
  : >"$numberFile"
  # -noreset: a server resets when its last client leaves, and without a window manager the
  # check's own probe is that client: the program starting just then would find no server.
  Xvfb -displayfd 5 -screen 0 1600x1000x24 -nolisten tcp -noreset 5>"$numberFile" >"$kit_work/xvfb.log" 2>&1 &
  kit_xvfb=$!
  for _ in $(seq 100); do
    [ -s "$numberFile" ] && break
    kill -0 "$kit_xvfb" 2>/dev/null || { kit_why="Xvfb ended at its start"; return 1; }
    sleep 0.1
  done
  [ -s "$numberFile" ] || { kit_why="Xvfb gave no display number within 10 s"; return 1; }
  export DISPLAY=:$(head -n 1 "$numberFile")
  unset XAUTHORITY WAYLAND_DISPLAY
  local reached=
  for _ in $(seq 100); do
    kill -0 "$kit_xvfb" 2>/dev/null || { kit_why="Xvfb ended after it gave $DISPLAY"; return 1; }
    timeout 5 xprop -root >/dev/null 2>&1 && { reached=1; break; }
    sleep 0.1
  done
  [ -n "$reached" ] || { kit_why="no client reached $DISPLAY within 10 s"; return 1; }
  [ "$kit_wm" = openbox ] || return 0
  HOME=$kit_work/home XDG_CONFIG_HOME=$kit_work/home/.config openbox --sm-disable >"$kit_work/openbox.log" 2>&1 &
  kit_openbox=$!
  for _ in $(seq 100); do
    timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$kit_openbox" 2>/dev/null || { kit_why="openbox ended at its start on $DISPLAY"; return 1; }
    sleep 0.1
  done
  kit_why="openbox did not take $DISPLAY within 10 s"
  return 1
}

kit_running() { [ -n "$kit_pid" ] && kill -0 "$kit_pid" 2>/dev/null; }

kit_fail() {
  say "FAILED: $*"
  if [ -n "${DISPLAY:-}" ] && [ -n "$kit_xvfb" ]; then
    timeout 10 import -silent -window root "$kit_pictures/$kit_name-$kit_wm-failed.png" 2>/dev/null &&
      say "the screen as it was: $kit_pictures/$kit_name-$kit_wm-failed.png"
  fi
  if [ -s "$kit_work/stderr.txt" ]; then
    say "the program's standard error:"
    tail -n 40 "$kit_work/stderr.txt" >&2
  fi
  exit 1
}

kit_pass() {
  say "passed: $*"
  exit 0
}

# A fresh per-user folder (nothing of the user's settings, caches or runtime files) and the X
# server's platform for what runs from here on, in the work folder.
kit_user_folder() {
  export HOME=$kit_work/home XDG_CONFIG_HOME=$kit_work/home/.config XDG_CACHE_HOME=$kit_work/home/.cache
  export XDG_DATA_HOME=$kit_work/home/.local/share XDG_RUNTIME_DIR=$kit_work/runtime
  # The program finds its installation folder from its own place, as a person's does.
  unset CAVORIN_HOME
  export QT_QPA_PLATFORM=xcb
  unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
  export LSAN_OPTIONS=suppressions=$kit_source/tests/support/lsan-suppressions.txt
  cd "$kit_work" || exit 1
}

# The program with a fresh per-user folder, up to its main window having the input focus.
kit_start() {
  kit_user_folder
  "$kit_program" "$@" >"$kit_work/stdout.txt" 2>"$kit_work/stderr.txt" &
  kit_pid=$!
  main_wid=$(kit_wait_window '^Cavorin$' 60 "the main window") || exit 1
  kit_focus "$main_wid"
  kit_settle 30
  kit_known=$(kit_windows '.' | tr '\n' ' ')
}

# The program on a copy of the first of these samples, the others copied beside it (a check
# may change them; the source tree's stay as they are).
kit_start_on_samples() {
  local name
  for name in "$@"; do cp "$kit_source/samples/$name" "$kit_work/program/" || exit 1; done
  kit_start "$kit_work/program/$1"
}

# Gives the input focus to a window: through the window manager where there is one, directly
# where there is none.
kit_focus() {
  local wid=$1
  for _ in $(seq 50); do
    kit_running || kit_fail "the program ended before its window had the focus"
    timeout 5 xdotool windowactivate --sync "$wid" >/dev/null 2>&1 ||
      timeout 5 xdotool windowfocus --sync "$wid" >/dev/null 2>&1
    [ "$(timeout 5 xdotool getwindowfocus 2>/dev/null)" = "$wid" ] && return 0
    sleep 0.1
  done
  kit_fail "window $wid did not take the input focus"
}

# The ids of the visible windows whose title matches the pattern (one a line).
kit_windows() { timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null; }
kit_count_windows() { kit_windows "$1" | grep -c .; }
# The same, leaving out the windows shown when the program had started (message boxes share the
# main window's title).
kit_boxes() { kit_windows "$1" | grep -vxF -e none ${kit_known:+$(printf -- '-e %s ' $kit_known)}; }
kit_count_boxes() { kit_boxes "$1" | grep -c .; }

# Waits until LISTER PATTERN (kit_windows or kit_boxes) names a window; prints its id.
kit_await() {
  local list=$1 pattern=$2 seconds=$3 what=$4 wid
  for _ in $(seq $((seconds * 5))); do
    kit_running || kit_fail "the program ended while waiting for $what"
    wid=$("$list" "$pattern" | head -n 1)
    if [ -n "$wid" ]; then
      echo "$wid"
      return 0
    fi
    sleep 0.2
  done
  kit_fail "$what did not appear within $seconds s"
}

# Waits until LISTER PATTERN names no window.
kit_await_none() {
  local list=$1 pattern=$2 seconds=$3 what=$4
  for _ in $(seq $((seconds * 5))); do
    kit_running || kit_fail "the program ended while waiting for $what to close"
    [ -z "$("$list" "$pattern")" ] && return 0
    sleep 0.2
  done
  kit_fail "$what was still open after $seconds s"
}

# Waits for a visible window titled by the pattern and prints its id.
kit_wait_window() { kit_await kit_windows "$1" "${2:-20}" "${3:-"a window titled $1"}"; }
# The same for a window other than those shown at the start (a box or a dialog).
kit_wait_box() { kit_await kit_boxes "$1" "${2:-20}" "${3:-"a window titled $1"}"; }
# Waits until no window other than those shown at the start is titled by the pattern.
kit_wait_no_box() { kit_await_none kit_boxes "$1" "${2:-20}" "${3:-"the window titled $1"}"; }

# Fails unless the window covers most of the screen (a window manager's title bar and panels
# take the rest).
kit_expect_covers_screen() {
  local wid=$1 what=$2 screen WIDTH= HEIGHT=
  screen=($(timeout 5 xdotool getdisplaygeometry)) || kit_fail "no size of the screen"
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$wid" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  if [ -z "$WIDTH" ] || [ "$WIDTH" -lt $((screen[0] * 9 / 10)) ] || [ "$HEIGHT" -lt $((screen[1] * 8 / 10)) ]; then
    kit_fail "$what is ${WIDTH:-?} x ${HEIGHT:-?} on a ${screen[0]} x ${screen[1]} screen"
  fi
}

# Keys as a person presses them, to whatever window has the focus.
kit_keys() {
  kit_running || kit_fail "the program ended before the keys $*"
  timeout 10 xdotool key --clearmodifiers --delay 40 "$@" || kit_fail "xdotool could not press $*"
  sleep 0.2
}
kit_type() {
  kit_running || kit_fail "the program ended before typing \"$1\""
  timeout 30 xdotool type --clearmodifiers --delay 30 "$1" || kit_fail "xdotool could not type \"$1\""
  sleep 0.2
}

# The window that has the input focus now.
kit_focused() { timeout 5 xdotool getwindowfocus 2>/dev/null; }

kit_capture() { timeout 10 import -silent -window root "$1" 2>/dev/null || kit_fail "no screenshot of the screen"; }
# How many pixels two pictures differ in (compare may print large counts as 1.2e+04).
kit_differing() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d", $1 + 0 }'; }

# Until two screenshots a short moment apart differ in no more than a caret's pixels.
kit_settle() {
  local limit=${1:-30} before=$kit_work/settle-a.png after=$kit_work/settle-b.png
  kit_capture "$before"
  for _ in $(seq $((limit * 5))); do
    sleep 0.2
    kit_capture "$after"
    if [ "$(kit_differing "$before" "$after")" -le 60 ]; then
      mv "$after" "$kit_work/settled.png"
      return 0
    fi
    mv "$after" "$before"
  done
  kit_fail "the screen kept changing for $limit s"
}

# A screenshot of the settled screen kept as PICTURES/<check>-<wm>-<stage>.png.
kit_shot() {
  kit_settle 30
  cp "$kit_work/settled.png" "$kit_pictures/$kit_name-$kit_wm-$1.png"
}

# How many lines of text in the colour (#RRGGBB) the picture shows: bands of pixel rows holding
# at least a word's worth of that colour (a few stray pixels elsewhere do not count), rows less
# than six apart joined into one line.
kit_text_lines() {
  local picture=$1 color=$2 width
  width=$(identify -format %w "$picture")
  convert "$picture" -fill white +opaque "$color" -fill black -opaque "$color" -scale "1x$(identify -format %h "$picture")!" \
    -depth 16 txt:- |
    awk -v width="$width" 'NR > 1 { split($0, a, "[(,]"); ink = (65535 - a[4]) * width / 65535;
                                    if (ink >= 12) { if (last == "" || NR - last >= 6) lines++; last = NR } }
                           END { print lines + 0 }'
}

# The text another program reads from the X clipboard now.
kit_clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r'; }
kit_clear_clipboard() { printf '' | timeout 5 xclip -i -selection clipboard 2>/dev/null; }

# Waits until the clipboard holds exactly the expected text.
kit_expect_clipboard() {
  local expected=$1 what=$2 copied=
  for _ in $(seq 25); do
    kit_running || kit_fail "the program ended before $what reached the clipboard"
    copied=$(kit_clipboard)
    [ "$copied" = "$expected" ] && return 0
    sleep 0.2
  done
  kit_fail "$what: another program read \"$copied\" from the clipboard, not \"$expected\""
}

# Types a marker on a new line where the focus is (End, Return, the marker), selects it back
# (Shift+Home) and copies it: the typed text reached the pane only if another program reads it
# from the clipboard.
kit_typing_reaches_pane() {
  local marker=$1 what=$2
  kit_clear_clipboard
  kit_keys End Return
  kit_type "$marker"
  kit_keys shift+Home ctrl+c
  kit_expect_clipboard "$marker" "$what"
}
