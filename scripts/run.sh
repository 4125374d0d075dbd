#!/usr/bin/env bash
# Builds a Release Cavorin and starts the desktop program on a sample program. Without a display
# it runs the sample through cavrun instead; QT_QPA_PLATFORM=offscreen runs the desktop headless.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCAVORIN_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

# The build tree is laid out as an installation: the programs in bin/, the samples (made from
# their texts) in share/cavorin/samples/.
sample=$build/share/cavorin/samples/hello.cav
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "No display (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset): running $sample through cavrun."
    exec "$build/bin/cavrun" "$sample"
fi
exec "$build/bin/cavorin" "$(pwd)/$sample"
