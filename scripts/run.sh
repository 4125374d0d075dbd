#!/usr/bin/env bash
# Builds a Release Cavorin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ -x "$build/src/app/cavorin" ]; then
  exec "$build/src/app/cavorin" "$@"
elif [ -x "$build/src/player/cavrun" ]; then
  exec "$build/src/player/cavrun" "${@:-samples/hello.txt}"
else
  echo "Cavorin's libraries are built in $build; neither the desktop program nor the cavrun player exists yet."
fi
