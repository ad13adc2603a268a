#!/usr/bin/env bash
# Sets up the machine, builds everything and runs the whole test suite.
#   scripts/test.sh                 GCC, release build with debug info, in build/, and the browser
#                                   game (scripts/web.sh --build, in build-web/) played in
#                                   headless Chromium by the browser_game test
#   scripts/test.sh --sanitize      address + undefined-behaviour sanitizers, in build-asan/
#   scripts/test.sh --all-compilers GCC Release (build-release/) and Clang (build-clang/), each
#                                   built and tested in turn (CI runs it after the default)
# Warnings are errors here (TAPDRIVE_WERROR); a plain cmake build leaves them warnings.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
build_and_test() {
  local dir=$1
  shift
  echo "test: $dir ($*)"
  cmake -S . -B "$dir" -G Ninja -DTAPDRIVE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

# The browser game for the browser_game test. Packages or libraries that cannot be set up here
# (no emscripten or Chromium to be had) skip that test, saying so; a build that fails fails.
build_web() {
  if ! JOBS=$jobs ./scripts/web.sh --setup; then
    echo "test: the browser game cannot be set up on this machine (above); browser_game will be SKIPPED"
    rm -f build-web/web/tapdrive.js
    return
  fi
  echo "test: build-web (the browser game)"
  JOBS=$jobs ./scripts/web.sh --build
}

case "${1:-}" in
  "")
    build_web
    build_and_test build -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
  --sanitize)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    build_and_test build-asan -DCMAKE_BUILD_TYPE=Debug -DTAPDRIVE_SANITIZE=ON -DTAPDRIVE_BENCH=OFF \
      -DTAPDRIVE_BROWSER_TEST=OFF ;;
  --all-compilers)
    # The browser game does not depend on the desktop's compiler: the default run plays it.
    # Both without precompiled headers: a file that forgets an #include fails here, and GCC 12's
    # bounds checks, off where the headers come precompiled (cmake/Layers.cmake), run on every file.
    build_and_test build-release -DCMAKE_BUILD_TYPE=Release -DTAPDRIVE_BENCH=OFF -DTAPDRIVE_BROWSER_TEST=OFF \
      -DTAPDRIVE_PCH=OFF
    build_and_test build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
      -DTAPDRIVE_BENCH=OFF -DTAPDRIVE_BROWSER_TEST=OFF -DTAPDRIVE_PCH=OFF ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --all-compilers]" >&2
    exit 2 ;;
esac
