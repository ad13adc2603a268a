#!/usr/bin/env bash
# Retakes the README's screenshots at the phone, long-phone and tablet shapes, each by the game
# itself on a fresh data folder: docs/screenshots/shapes/<shape>/*.png.
#   scripts/screenshots.sh [build/tapdrive]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=$(realpath "${1:-$root/build/tapdrive}")
for shape in 9x16:540x960 9x19.5:540x1170 3x4:768x1024; do
  name=${shape%%:*}
  size=${shape#*:}
  out="$root/docs/screenshots/shapes/$name"
  data=$(mktemp -d)
  mkdir -p "$out"
  (cd "$out" && "$root/tests/gl_run.sh" "$game" --window "$size" --script "$root/docs/screenshots/shapes.tds" \
     --data-dir "$data" --quiet)
  rm -rf "$data"
done
