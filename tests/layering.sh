#!/usr/bin/env bash
# Layers point down only. Each folder may include, with a path from the source root, only the
# folders below it:
#   platform/  platform/
#   engine/    platform/ engine/
#   backends/  platform/ engine/ backends/
#   game/      platform/ game/
#   content/   platform/ game/ content/
#   app/       platform/ engine/ backends/ game/ content/ app/
# No include is relative ("../x.h", "./x.h", or a bare "x.h"), and library headers appear only in
# backends/ (and app/, tests/ and bench/ never need them either, except as the backends do).
#   tests/layering.sh [ROOT]
set -u
root=${1:-.}
cd "$root" || exit 2
fail=0
libs='<(sqlite3|curl/|nlohmann/|stb_|tweeny/|SDL|GL/|btBulletDynamicsCommon|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|epoxy/|httplib)'

declare -A allowed=(
  [platform]="platform"
  [engine]="platform engine"
  [backends]="platform engine backends"
  [game]="platform game"
  [content]="platform game content"
  [app]="platform engine backends game content app"
)

for dir in platform engine backends game content app; do
  [ -d "$dir" ] || continue
  if [ "$dir" != backends ]; then
    hits=$(grep -rnE "#include *$libs" "$dir" --include='*.h' --include='*.cpp' || true)
    if [ -n "$hits" ]; then echo "library header outside backends/:"; echo "$hits"; fail=1; fi
  fi
  hits=$(grep -rnE '#include *"(\.|[^/"]*")' "$dir" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then echo "$dir/: relative include (write the path from the source root):"; echo "$hits"; fail=1; fi
  pattern=$(echo "${allowed[$dir]}" | tr ' ' '|')
  hits=$(grep -rnE '#include *"[^"./][^"]*/' "$dir" --include='*.h' --include='*.cpp' | grep -vE "#include *\"($pattern)/" || true)
  if [ -n "$hits" ]; then echo "$dir/ includes a folder it may not (allowed: ${allowed[$dir]}):"; echo "$hits"; fail=1; fi
done
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
