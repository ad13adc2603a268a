#!/usr/bin/env bash
# Each layer's target refuses a wrong-way include and takes a right one: a one-line file is
# compiled (syntax only) with the flags the build gives a real file of that layer, taken from
# compile_commands.json. The refusals are the compiler's, not a text search: the target does not
# put the other layer's folder on the include path (cmake/Layers.cmake).
#   tests/layering_targets.sh BUILD_DIR
set -u
build=${1:?usage: tests/layering_targets.sh BUILD_DIR}
commands=$build/compile_commands.json
[ -f "$commands" ] || { echo "layering_targets: no $commands"; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
try() {  # expected(pass|fail) target include
  local expected=$1 target=$2 include=$3 probe got
  probe="$tmp/probe_$RANDOM.cpp"
  printf '#include %s\n' "$include" > "$probe"
  # The command of the target's first file, with the probe as its source and no output.
  cmd=$(python3 - "$commands" "$target" "$probe" <<'PY'
import json, shlex, sys
entries, target, probe = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
for e in entries:
    if f"/{target}.dir/" not in e["command"]:
        continue
    args = shlex.split(e["command"])
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-c", "-MF", "-MT"):
            skip = True
            continue
        if a in ("-MD",) or a == e["file"]:
            continue
        out.append(a)
    print(shlex.join(out + ["-fsyntax-only", probe]))
    break
PY
)
  if [ -z "$cmd" ]; then
    echo "layering_targets: no compile command for $target"
    status=1
    return
  fi
  if (cd "$build" && eval "$cmd") >"$tmp/out" 2>&1; then got=pass; else got=fail; fi
  if [ "$got" = fail ] && ! grep -qiE 'no such file|file not found' "$tmp/out"; then
    echo "layering_targets: $target with #include $include failed for another reason:"
    cat "$tmp/out"
    status=1
  elif [ "$got" != "$expected" ]; then
    echo "layering_targets: $target with #include $include: expected $expected, got $got"
    status=1
  fi
}
# Each layer takes what is below it...
try pass td_engine '"platform/engine.h"'
try pass td_engine '"engine/core/world.h"'
try pass td_backend_bullet '"engine/physics/physics_world.h"'
try pass td_game '"platform/ui.h"'
try pass td_game '"game/flow/game_manager.h"'
try pass td_content '"game/flow/game_manager.h"'
try pass td_app '"backends/sqlite/sqlite_store.h"'
try pass td_app '"content/register_content.h"'
# ...and nothing above or beside it.
try fail td_engine '"game/flow/game_manager.h"'
try fail td_engine '"backends/sqlite/sqlite_store.h"'
try fail td_engine '"backends/bullet/bullet_physics_world.h"'
try fail td_engine '"app/options.h"'
try fail td_backend_bullet '"game/flow/game_manager.h"'
try fail td_backend_bullet '"backends/sqlite/sqlite_store.h"'
try fail td_backend_sqlite '"content/register_content.h"'
try fail td_game '"engine/core/world.h"'
try fail td_game '"content/register_content.h"'
try fail td_game '"backends/sqlite/sqlite_store.h"'
try fail td_game '"app/options.h"'
try fail td_content '"engine/core/world.h"'
try fail td_content '"app/options.h"'
try fail td_content '"backends/gl/gl_renderer.h"'
# Nor the source root: "tests/..." and the like are not reachable from the layers.
try fail td_engine '"tests/support/log_capture.h"'
[ $status -eq 0 ] && echo "layering_targets: ok"
exit $status
