#!/usr/bin/env bash
# The layering check refuses each wrong-way include (and accepts the right ones): every case is a
# one-file tree handed to tests/layering.sh.
set -u
check=$(cd "$(dirname "$0")" && pwd)/layering.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
try() {  # expected(pass|fail) file include
  local expected=$1 file=$2 include=$3 case_dir
  case_dir=$(mktemp -d "$tmp/case.XXXX")
  mkdir -p "$case_dir/$(dirname "$file")"
  printf '#include %s\n' "$include" > "$case_dir/$file"
  if "$check" "$case_dir" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [ "$got" != "$expected" ]; then
    echo "layering.sh: $file with #include $include: expected $expected, got $got"
    status=1
  fi
}
try fail platform/a.h '"engine/core/world.h"'
try fail platform/a.h '"backends/sqlite/sqlite_store.h"'
try fail engine/a.cpp '"backends/bullet/bullet_physics_world.h"'
try fail engine/a.cpp '"game/flow/game_manager.h"'
try fail backends/a.cpp '"game/flow/game_manager.h"'
try fail game/a.cpp '"content/level_scene.h"'
try fail game/a.cpp '"engine/core/world.h"'
try fail content/a.cpp '"app/options.h"'
try fail content/a.cpp '"backends/gl/gl_renderer.h"'
try fail game/flow/a.cpp '"../rewards/coin.h"'
try fail engine/a.cpp '"./b.h"'
try fail game/a.cpp '"b.h"'
try fail game/a.cpp '<SDL2/SDL.h>'
try pass game/a.cpp '"platform/engine.h"'
try pass content/a.cpp '"game/flow/game_manager.h"'
try pass backends/a.cpp '"engine/physics/physics_world.h"'
try pass backends/a.cpp '<SDL2/SDL.h>'
try pass app/a.cpp '"backends/sqlite/sqlite_store.h"'
[ $status -eq 0 ] && echo "layering refuses every wrong-way include"
exit $status
