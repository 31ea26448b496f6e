#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them,
# then builds the release program and benchmarks and runs the headless demo as a smoke test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=${JOBS:-$(nproc)}
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDUDIRUZ_SANITIZE=ON -DDUDIRUZ_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 300)
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DDUDIRUZ_TESTS=OFF >/dev/null
cmake --build build/release -j "$jobs"
rm -rf build/release/smoke
build/release/app/dudiruz --headless --demo --screenshots build/release/smoke --data-dir build/release/smoke/data
echo "smoke: headless demo finished"
# Without a display the program runs the demo by itself, whatever driver SDL would fall back to.
rm -rf build/release/smoke-nodisplay
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER build/release/app/dudiruz --screenshots build/release/smoke-nodisplay \
  --data-dir build/release/smoke-nodisplay/data | grep "^dudiruz headless: "
echo "smoke: the demo ran without a display"
