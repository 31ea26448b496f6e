#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when a display is present, otherwise the
# headless demo, which writes screenshots to build/release/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUDIRUZ_TESTS=OFF -DDUDIRUZ_BENCH=OFF >/dev/null
cmake --build build/release --target dudiruz
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/dudiruz "$@"
fi
exec build/release/app/dudiruz --headless --demo --screenshots build/release/demo "$@"
