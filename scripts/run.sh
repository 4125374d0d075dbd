#!/usr/bin/env bash
# Builds a Release Cavorin and starts the desktop program; without a display it runs a sample
# program through cavrun instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM): running samples/hello.txt through cavrun instead."
  exec "$build/src/player/cavrun" samples/hello.txt
fi
exec "$build/src/app/cavorin" "$@"
