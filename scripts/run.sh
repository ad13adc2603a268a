#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it; arguments go to tapdrive (see --help).
# On a desktop the game opens its window. Without a display ($DISPLAY and $WAYLAND_DISPLAY both
# empty) and without arguments, the game plays itself headless instead: the built-in bot drives
# three levels and prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target tapdrive
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display; the bot plays three levels headless (a desktop opens the window)"
  exec ./build/tapdrive --headless --autoplay 3
fi
exec ./build/tapdrive "$@"
