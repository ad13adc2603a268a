#!/usr/bin/env bash
# A second copy of the game on the data folder a first copy holds is refused before it opens any
# window: it ends with 1 and the refusal, and the display saw no window of it made. (A third copy
# on a folder of its own then opens its window, which shows the display's window list was
# watched.) Needs a display: run it through tests/gl_run.sh.
#   tests/gl_run.sh tests/app_second_copy.sh TAPDRIVE WORKDIR
set -u
tapdrive=$1
work=$2
if ! command -v xev >/dev/null 2>&1; then
  echo "SKIP: no xev (Debian's x11-utils) to watch the display's windows"
  exit 77
fi
rm -rf "$work" && mkdir -p "$work"
status=0
fail() { echo "FAIL: $*"; status=1; }

# The first copy: headless, holding the folder until it is stopped.
"$tapdrive" --headless --data-dir "$work/data" >"$work/first.txt" 2>&1 &
first=$!
waited=0
until grep -q "data in" "$work/first.txt" 2>/dev/null || [ $waited -ge 200 ]; do sleep 0.1; waited=$((waited + 1)); done
grep -q "data in" "$work/first.txt" || fail "the first copy did not start"

# Every window made on the display from here on.
xev -root -event substructure >"$work/windows.txt" 2>&1 &
watcher=$!
sleep 1

"$tapdrive" --data-dir "$work/data" >"$work/second.txt" 2>&1
code=$?
sleep 0.5
expected="tapdrive: another copy of the game is using $work/data; close it first, or give this one its own --data-dir"
[ $code -eq 1 ] || fail "the second copy ended with $code, not 1"
grep -qxF "$expected" "$work/second.txt" || { fail "the second copy did not say why:"; cat "$work/second.txt"; }
if grep -q CreateNotify "$work/windows.txt"; then
  fail "the second copy opened a window before it was refused:"
  grep -A3 CreateNotify "$work/windows.txt" | head -8
fi

# The watch works: a copy on a folder of its own opens its window, and the display reports it.
"$tapdrive" --data-dir "$work/own" --window 120x200 --frames 3 >"$work/third.txt" 2>&1 || fail "a copy on its own folder did not run"
sleep 0.5
grep -q CreateNotify "$work/windows.txt" || fail "the display reported no window at all: the watch saw nothing"

kill "$watcher" 2>/dev/null
kill -TERM "$first" 2>/dev/null
wait "$first" 2>/dev/null
[ $status -eq 0 ] && echo "a second copy is refused before any window opens"
exit $status
