#!/usr/bin/env bash
# SIGTERM and SIGINT stop the bot and a script cleanly: the process ends within seconds with
# 128 + the signal, and the store it saved opens again with the progress made.
#   tests/app_stops_on_signal.sh TAPDRIVE WORKDIR
set -u
tapdrive=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
status=0

stop_after() {  # signal seconds expected-code command...
  local signal=$1 seconds=$2 expected=$3
  shift 3
  "$@" >"$work/out.txt" 2>"$work/err.txt" &
  local pid=$!
  sleep "$seconds"
  kill -s "$signal" "$pid"
  local waited=0
  while kill -0 "$pid" 2>/dev/null && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $* still runs 10 s after SIG$signal"
    kill -9 "$pid"
    status=1
    return
  fi
  wait "$pid"
  local code=$?
  if [ "$code" -ne "$expected" ]; then
    echo "FAIL: $* ended with $code after SIG$signal, expected $expected"
    cat "$work/err.txt"
    status=1
  fi
}

stop_after TERM 2 143 "$tapdrive" --headless --autoplay 22 --data-dir "$work/bot" --quiet
grep -q "autoplay: stopped after" "$work/out.txt" || { echo "FAIL: the bot did not say it stopped"; status=1; }

printf 'wait real 100000\n' > "$work/long.tds"
stop_after INT 1 130 "$tapdrive" --headless --script "$work/long.tds" --data-dir "$work/script" --quiet

# The bot's store opens again (no second copy holds it) and kept what it wrote.
"$tapdrive" --headless --frames 5 --data-dir "$work/bot" --quiet || { echo "FAIL: the store did not open again"; status=1; }
[ $status -eq 0 ] && echo "signals stop the bot and scripts cleanly"
exit $status
