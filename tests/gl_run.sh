#!/usr/bin/env bash
# Runs a command that needs a display and OpenGL: as it is when a display exists, else under a
# virtual X server (xvfb-run picks a free server number). Mesa draws in software either way
# unless the caller set LIBGL_ALWAYS_SOFTWARE itself, so pixel checks are the same everywhere.
set -u
export LIBGL_ALWAYS_SOFTWARE=${LIBGL_ALWAYS_SOFTWARE:-1}
# The GL driver and the session bus it talks to keep allocations until exit that the leak
# checker of a sanitizer build can neither symbolise nor suppress: leak checks are off here
# (address and undefined-behaviour checks stay on).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS}:detect_leaks=0"
fi
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$@"
fi
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "gl_run.sh: no display and no xvfb-run; install xvfb" >&2
  exit 1
fi
# xvfb-run -a searches upward from one server number; runs started together (ctest -j, several
# builds on one machine) race for the same number and the loser fails its authorisation. Each
# run starts its search at a number of its own, from 100 to about 20,000 (app_unreachable_display
# counts on nothing answering at :29999).
start=$(( 100 + ($$ * 7 + RANDOM) % 20000 ))
exec xvfb-run -a -n "$start" -s "-screen 0 1280x1024x24" "$@"
