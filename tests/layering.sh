#!/usr/bin/env bash
# Layers point down only: game/ and content/ include only platform/ headers (and their own);
# engine/ never includes game/ or content/; no library header outside backends/.
set -u
root=${1:-.}
cd "$root" || exit 2
fail=0
libs='<(sqlite3|curl/|nlohmann/|stb_|tweeny/|SDL|GL/|btBulletDynamicsCommon|Bullet|LinearMath/|BulletCollision/|BulletDynamics/|epoxy/|httplib)'
for dir in game content app platform engine; do
  [ -d "$dir" ] || continue
  hits=$(grep -rnE "#include *$libs" "$dir" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then echo "library header outside backends/:"; echo "$hits"; fail=1; fi
done
for dir in game content; do
  [ -d "$dir" ] || continue
  hits=$(grep -rnE '#include *"(engine|backends)/' "$dir" || true)
  if [ -n "$hits" ]; then echo "$dir/ reaches past the platform seam:"; echo "$hits"; fail=1; fi
done
for dir in engine platform backends; do
  [ -d "$dir" ] || continue
  hits=$(grep -rnE '#include *"(game|content|app)/' "$dir" || true)
  if [ -n "$hits" ]; then echo "$dir/ includes a higher layer:"; echo "$hits"; fail=1; fi
done
[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
