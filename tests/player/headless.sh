#!/usr/bin/env bash
# The command-line player runs without a display: it loads no Qt, X or font library, and holds
# no code of the desktop's libraries (nothing that they define for good is defined in it).
# Usage: headless.sh PROGRAM -- DESKTOP-LIBRARY...
set -uo pipefail

say() { echo "headless: $*" >&2; }

program=$1
shift
[ "${1:-}" = -- ] && shift
libraries=("$@")
[ -f "$program" ] && [ ${#libraries[@]} -gt 0 ] || { say "usage: $0 PROGRAM -- DESKTOP-LIBRARY..."; exit 2; }
command -v nm >/dev/null && command -v ldd >/dev/null || { say "nm or ldd is not installed"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
found=0

ldd "$program" | awk '{ print $1 }' | grep -E '^lib(Qt[0-9]|X11|xcb|fontconfig|freetype|GL|EGL|OpenGL)' >"$work/loaded"
if [ -s "$work/loaded" ]; then
  say "$(basename "$program") loads display libraries:"
  cat "$work/loaded" >&2
  found=1
fi

# Names only: nm prints "address type name", and a demangled name may hold spaces.
names() { awk -v types="$1" 'index(types, $2) { sub(/^[^ ]* [^ ]* /, ""); print }'; }
for lib in "${libraries[@]}"; do
  [ -f "$lib" ] || { say "no library $lib"; exit 2; }
  nm -C --defined-only "$lib" 2>/dev/null | names TDBR
done | sort -u >"$work/desktop"
[ -s "$work/desktop" ] || { say "the desktop libraries define nothing: nm read them wrongly"; exit 2; }
nm -C --defined-only "$program" | names TtDdBbRrWwVv | sort -u >"$work/defined"
[ -s "$work/defined" ] || { say "$program has no symbols to check (stripped?)"; exit 2; }
comm -12 "$work/desktop" "$work/defined" >"$work/shared"
if [ -s "$work/shared" ]; then
  say "$(basename "$program") holds desktop code:"
  head -n 30 "$work/shared" >&2
  found=1
fi
[ $found -eq 0 ] || exit 1
echo "headless: $(basename "$program") loads no display library and holds none of $(wc -l <"$work/desktop") desktop symbols"
