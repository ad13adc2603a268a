#!/usr/bin/env bash
# The bot wins all 22 levels in order on a fresh store, then plays levels 1 and 2 again in the
# same process: level 2 replays exactly as it did the first time (time, lives, coins), whatever
# the 21 levels between did to the physics and the clock. (Level 1 differs by design: its
# steering lesson runs on the first play only.)
#   tests/bot_all_levels.sh TAPDRIVE DATA_DIR
set -u
tapdrive=$1
data=$2
rm -rf "$data" && mkdir -p "$data"
out=$("$tapdrive" --headless --quiet --autoplay 24 --data-dir "$data")
code=$?
echo "$out"
[ $code -eq 0 ] || { echo "FAIL: the bot did not win every level"; exit 1; }
first=$(echo "$out" | sed -n 2p)
again=$(echo "$out" | sed -n 24p)
case "$first" in "level 2:"*) ;; *) echo "FAIL: line 2 is not level 2: $first"; exit 1 ;; esac
[ "$first" = "$again" ] || { echo "FAIL: level 2 played differently the second time:"; echo "  $first"; echo "  $again"; exit 1; }
echo "level 2 replays identically"
