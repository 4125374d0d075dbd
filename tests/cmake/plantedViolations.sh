#!/usr/bin/env bash
# Plants one include (or link) in a small tree per case and runs the configure-time check on it:
# the cases marked "stop" must fail with the check's message, the "pass" ones must go through.
set -u
src=$1 cmake=$2 cxx=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passed=0

# layerCase EXPECT NAME FILE INCLUDE-LINE: FILE (under src/) holds the line; every header the
# cases name exists, so that each include resolves as the compiler would resolve it.
layerCase() {
  local expect=$1 name=$2 file=$3 line=$4 tree="$work/$2"
  mkdir -p "$tree/src"
  for h in doceditor/cDocEditor.h docmodel/cDocument.h docdialogs/charDlg.h util/tape.h \
           platform/heap.h platform/win/zWindow.h platform/gdi/zDib.h interp/vm.h; do
    mkdir -p "$tree/src/$(dirname "$h")"
    touch "$tree/src/$h"
  done
  mkdir -p "$tree/src/$(dirname "$file")"
  printf '%s\n' "$line" >"$tree/src/$file"
  local out rc
  out=$("$cmake" -DROOT="$tree" -P "$src/cmake/checkLayers.cmake" 2>&1); rc=$?
  if [ "$expect" = stop ] && { [ $rc -eq 0 ] || ! grep -q "go up a layer" <<<"$out"; }; then
    echo "FAILED: $name: the layer check let through $file: $line"; failures=$((failures + 1))
  elif [ "$expect" = pass ] && [ $rc -ne 0 ]; then
    echo "FAILED: $name: the layer check refused $file: $line"; echo "$out"; failures=$((failures + 1))
  else
    passed=$((passed + 1))
  fi
}

layerCase stop up-by-folder       docmodel/a.cpp   '#include "doceditor/cDocEditor.h"'
layerCase stop up-relative        docmodel/a.cpp   '#include "../doceditor/cDocEditor.h"'
layerCase stop up-angle           docmodel/a.h     '#include <doceditor/cDocEditor.h>'
layerCase stop same-layer         editor/a.cpp     '#include "docdialogs/charDlg.h"'
layerCase stop headless-to-window interp/a.cpp     '#include "platform/win/zWindow.h"'
layerCase stop headless-half      platform/a.cpp   '#include "win/zWindow.h"'
layerCase stop windowing-goes-out platform/win/a.cpp '#include "util/tape.h"'
layerCase pass down-three-forms   doceditor/a.cpp  '#include "docmodel/cDocument.h"
#include "../docmodel/cDocument.h"
#include <docmodel/cDocument.h>'
layerCase pass headless-dib       util/a.cpp       '#include "platform/gdi/zDib.h"'
layerCase pass windowing-to-base  platform/win/a.cpp '#include "../heap.h"'
layerCase pass outside-src        docmodel/a.cpp   '#include <sys/stat.h>'

# The headless link check: a command-line program that reaches the windowing platform library
# through a library it links must stop the configure step.
linkCase() {
  local tree="$work/link"
  mkdir -p "$tree"
  echo 'int f() { return 0; }' >"$tree/a.cpp"
  echo 'int main() { return 0; }' >"$tree/main.cpp"
  cat >"$tree/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(planted CXX)
include($src/cmake/cavorin.cmake)
add_library(cav_platform STATIC a.cpp)
add_library(cav_docmodel STATIC a.cpp)
target_link_libraries(cav_docmodel PUBLIC cav_platform)
add_executable(cavrun main.cpp)
target_link_libraries(cavrun PRIVATE cav_docmodel)
cav_check_headless_link(cavrun)
CMAKE
  local out
  if out=$("$cmake" -S "$tree" -B "$tree/build" -DCMAKE_CXX_COMPILER="$cxx" 2>&1) ||
     ! grep -q "must run without a display but links cav_platform" <<<"$out"; then
    echo "FAILED: headless-link: the link check let cavrun reach cav_platform"; echo "$out"
    failures=$((failures + 1))
  else
    passed=$((passed + 1))
  fi
}
linkCase

echo "build checks: $passed passed, $failures failed"
[ $failures -eq 0 ]
