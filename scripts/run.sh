#!/usr/bin/env bash
# Builds a Release Cavorin and runs a sample program through cavrun. The desktop program
# (build/release/src/app/cavorin) is built too; this starts it once its program windows open.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

exec "$build/src/player/cavrun" samples/hello.txt
