#!/usr/bin/env bash
# A soak: the bot plays LEVELS levels in one process; its resident memory is sampled as it goes
# and printed at level 100 and at the end, so a leak shows as growth after the first hundred.
#   tests/soak.sh TAPDRIVE WORKDIR [LEVELS]   (2,000 levels take about half an hour; TAPDRIVE_ASSETS
#   points it at a copy of the assets, so edits in the tree do not reach a running soak)
set -u
tapdrive=$1
work=$2
levels=${3:-2000}
rm -rf "$work" && mkdir -p "$work/data"
"$tapdrive" --headless --quiet --autoplay "$levels" --data-dir "$work/data" ${TAPDRIVE_ASSETS:+--assets "$TAPDRIVE_ASSETS"} >"$work/out.txt" 2>"$work/err.txt" &
pid=$!
at100="" last="" peak=0
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null)
  played=$(grep -c "^level " "$work/out.txt")
  if [ -n "$rss" ]; then
    [ -z "$at100" ] && [ "$played" -ge 100 ] && at100=$rss
    last=$rss
    [ "$rss" -gt "$peak" ] && peak=$rss
  fi
  sleep 0.5
done
wait "$pid"
code=$?
played=$(grep -c "^level " "$work/out.txt")
echo "soak: $played levels (exit $code); resident memory at level 100: ${at100:-?} KiB, at the end: ${last:-?} KiB, peak ${peak} KiB"
tail -1 "$work/out.txt"
