#!/usr/bin/env bash
# The shipped programs hold no test double: no class declared in a testing folder and no
# function or data defined by a test-only library appears among their symbols.
# Usage: productLink.sh SOURCE-FOLDER PROGRAM... -- TEST-LIBRARY...
set -uo pipefail

say() { echo "product link: $*" >&2; }

source=$1
shift
programs=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  programs+=("$1")
  shift
done
[ $# -gt 0 ] && shift
libraries=("$@")
if [ ${#programs[@]} -eq 0 ] || [ ${#libraries[@]} -eq 0 ]; then
  say "usage: $0 SOURCE-FOLDER PROGRAM... -- TEST-LIBRARY..."
  exit 2
fi
command -v nm >/dev/null || { say "nm is not installed"; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Names only: nm prints "address type name", and a demangled name may hold spaces.
names() { awk -v types="$1" 'index(types, $2) { sub(/^[^ ]* [^ ]* /, ""); print }'; }

# What the test-only libraries define for good (not the inline and template copies that any
# object using the product's headers also carries); every program has a main of its own.
for lib in "${libraries[@]}"; do
  [ -f "$lib" ] || { say "no test library $lib"; exit 2; }
  nm -C --defined-only "$lib" 2>/dev/null | names TDBR
done | grep -vx main | sort -u >"$work/strong"
[ -s "$work/strong" ] || { say "the test libraries define nothing: nm read them wrongly"; exit 2; }

# Classes the testing folders declare, header-only ones included.
grep -hE '^(class|struct) [A-Za-z_][A-Za-z0-9_]*[^;]*$' "$source"/src/*/testing/*.h "$source"/src/platform/test/*.h |
  awk '{ print $2 }' | sort -u >"$work/classes"
[ -s "$work/classes" ] || { say "no class found in the testing folders"; exit 2; }
sed -E 's/.*/(^|[ (<,])&::|^(vtable|typeinfo|typeinfo name) for &$/' "$work/classes" >"$work/classPatterns"

found=0
for program in "${programs[@]}"; do
  [ -f "$program" ] || { say "no program $program"; exit 2; }
  nm -C --defined-only "$program" | names TtDdBbRrWwVv | sort -u >"$work/defined"
  [ -s "$work/defined" ] || { say "$program has no symbols to check (stripped?)"; exit 2; }
  comm -12 "$work/strong" "$work/defined" >"$work/shared"
  grep -E -f "$work/classPatterns" "$work/defined" >>"$work/shared"
  if [ -s "$work/shared" ]; then
    say "$(basename "$program") links test doubles:"
    sort -u "$work/shared" | head -n 30 >&2
    found=1
  fi
done
[ $found -eq 0 ] || exit 1
echo "product link: ${programs[*]##*/} hold none of $(wc -l <"$work/classes") test classes and $(wc -l <"$work/strong") test-library symbols"
