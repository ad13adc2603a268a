#!/usr/bin/env bash
# Builds the browser game (WebAssembly) and serves it on http://127.0.0.1:8000.
# First run: installs emscripten and chromium from Debian, and builds SDL2, Bullet and SQLite
# from Debian's source packages into ${XDG_CACHE_HOME:-~/.cache}/tapdrive-web (once).
#   ./scripts/web.sh            set up, build and serve
#   ./scripts/web.sh --build    set up and build only (no server)
#   ./scripts/web.sh --setup    set up only
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
cache="${XDG_CACHE_HOME:-$HOME/.cache}/tapdrive-web"
prefix="$cache/prefix"
jobs="${JOBS:-6}"
export NODE_PATH=/usr/share/nodejs   # emcc's link step needs acorn from Debian's node modules
# emcc is a Python program run for every compile: Debian's own Python, not a version manager's
# shim in front of it, which costs each of the thousand calls of a first build.
[ -x /usr/bin/python3 ] && export EMSDK_PYTHON=/usr/bin/python3
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

install_packages() {
  local missing=()
  for p in emscripten chromium dpkg-dev tcl python3 cmake ninja-build xz-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  command -v npm >/dev/null || missing+=(npm)
  [ ${#missing[@]} -eq 0 ] && return
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Debian's sources need a deb-src entry beside the deb one; ours goes in its own file.
enable_sources() {
  local list=/etc/apt/sources.list.d/tapdrive-web-src.sources
  if grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list; then
    return
  fi
  echo "web: adding Debian source entries ($list)"
  sed -n '/^Types:/,$p' /etc/apt/sources.list.d/debian.sources | sed 's/^Types: deb$/Types: deb-src/' |
    "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -qq
}

# fetch_source PACKAGE: unpacks Debian's source package under $cache/src, prints its folder.
fetch_source() {
  local pkg=$1
  mkdir -p "$cache/src/$pkg"
  (cd "$cache/src/$pkg" && { ls -d */ >/dev/null 2>&1 || apt-get source -qq "$pkg" >/dev/null 2>&1; }) >&2
  echo "$cache/src/$pkg/$(cd "$cache/src/$pkg" && ls -d */ | head -1)"
}

build_sdl2() {
  [ -f "$prefix/lib/libSDL2.a" ] && return
  echo "web: building SDL2 from Debian's source"
  local src; src=$(fetch_source libsdl2)
  emcmake cmake -S "$src" -B "$cache/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF >/dev/null
  cmake --build "$cache/build/sdl2" -j"$jobs" >/dev/null
  cmake --install "$cache/build/sdl2" >/dev/null
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  echo "web: building Bullet from Debian's source"
  local src; src=$(fetch_source bullet)
  emcmake cmake -S "$src" -B "$cache/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DBUILD_BULLET3=OFF >/dev/null
  cmake --build "$cache/build/bullet" -j"$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/lib" "$prefix/include/bullet"
  find "$cache/build/bullet" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' |
    xargs -I{} cp {} "$prefix/lib/"
  (cd "$src/src" && find . -name '*.h' | cpio -pdm --quiet "$prefix/include/bullet" 2>/dev/null ||
    find . -name '*.h' -exec install -D {} "$prefix/include/bullet/{}" \;)
}

build_sqlite() {
  [ -f "$prefix/lib/libsqlite3.a" ] && return
  echo "web: building SQLite from Debian's source"
  local src; src=$(fetch_source sqlite3)
  local out="$cache/build/sqlite"
  mkdir -p "$out" "$prefix/lib" "$prefix/include"
  if [ ! -f "$out/sqlite3.c" ]; then
    (cd "$out" && "$src/configure" >/dev/null && make sqlite3.c >/dev/null)
  fi
  # Exclusive locking: the WAL index lives in memory (the browser has no shared memory files).
  emcc -O2 -c "$out/sqlite3.c" -o "$out/sqlite3.o" -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 \
    -DSQLITE_DEFAULT_LOCKING_MODE=1
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$prefix/include/"
}

# The header-only libraries come from the desktop's Debian packages, copied where emcc looks.
copy_headers() {
  mkdir -p "$prefix/include"
  for d in nlohmann tweeny stb; do
    [ -d "$prefix/include/$d" ] || cp -r "/usr/include/$d" "$prefix/include/$d"
  done
}

# puppeteer-core from the npm registry drives Chromium in the browser test (tests/app/web).
install_test_driver() {
  [ -d "$cache/node/node_modules/puppeteer-core" ] && return
  echo "web: installing puppeteer-core for the browser test"
  mkdir -p "$cache/node"
  [ -f "$cache/node/package.json" ] || echo '{"name": "tapdrive-web-test", "private": true}' >"$cache/node/package.json"
  (cd "$cache/node" && npm install --silent --no-audit --no-fund puppeteer-core@22 >/dev/null)
}

./scripts/setup.sh
install_packages
enable_sources
copy_headers
install_test_driver
build_sdl2
build_bullet
build_sqlite
[ "${1:-}" = "--setup" ] && exit 0

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPDRIVE_WEB=ON \
  -DTAPDRIVE_WEB_PREFIX="$prefix" >/dev/null
cmake --build build-web -j"$jobs"
[ "${1:-}" = "--build" ] && exit 0

echo "web: serving on http://127.0.0.1:8000 (on a phone on this network: http://$(hostname -I 2>/dev/null | cut -d' ' -f1):8000)"
exec python3 -m http.server 8000 --bind 0.0.0.0 --directory build-web/web
