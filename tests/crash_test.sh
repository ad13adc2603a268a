#!/usr/bin/env bash
# Kill -9 at random moments while the bot plays, again and again on one data folder: after each
# kill the store opens, is never moved aside as damaged, and the progress never goes backwards
# nor below what the bot had reported won before the kill.
#   tests/crash_test.sh TAPDRIVE WORKDIR [KILLS] [SEED]
set -u
tapdrive=$1
work=$2
kills=${3:-20}
RANDOM=${4:-7}
rm -rf "$work" && mkdir -p "$work/data"
db="$work/data/prefs.db"

# The stored main_levelno (0 when the store has none yet). A kill can leave a journal that the
# next open must roll back or replay, which a read-only reader cannot do ("attempt to write a
# readonly database"); so the files are read from a copy, opened as the game opens them, and the
# data folder is left as the kill left it for the game's own next open.
stored() {
  python3 - "$db" <<'PY'
import os, shutil, sqlite3, sys, tempfile
db = sys.argv[1]
if not os.path.exists(db):
    print(0)
    sys.exit()
with tempfile.TemporaryDirectory() as scratch:
    copy = os.path.join(scratch, "prefs.db")
    for suffix in ("", "-wal", "-journal"):
        if os.path.exists(db + suffix):
            shutil.copyfile(db + suffix, copy + suffix)
    try:
        con = sqlite3.connect(copy)
        if con.execute("SELECT count(*) FROM sqlite_schema").fetchone()[0] == 0:
            print(0)  # killed while the store was first set up: the next open creates it
        else:
            row = con.execute("SELECT value FROM prefs WHERE key = 'main_levelno'").fetchone()
            print(int(row[0]) if row else 0)
        con.close()
    except sqlite3.Error as e:
        print(f"error {e}")
PY
}

lost=0 corrupt=0 best=0
for ((k = 1; k <= kills; k++)); do
  before=$(stored)
  case "$before" in error*) before=$best ;; esac
  "$tapdrive" --headless --quiet --autoplay 22 --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  # Between 0.05 s and 3 s: during the boot, in a level, at its payout, between levels.
  sleep "$(printf '%d.%02d' $((RANDOM % 3)) $((RANDOM % 100 + 5)))"
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  won=$(grep -c ": won," "$work/out.txt")
  after=$(stored)
  if grep -q "not a usable store" "$work/err.txt" || [ -n "$(find "$work/data" -name 'prefs.db.corrupt-*' 2>/dev/null)" ]; then
    corrupt=$((corrupt + 1))
    echo "kill $k: the store was found damaged"
  fi
  case "$after" in error*) corrupt=$((corrupt + 1)); echo "kill $k: $after"; continue ;; esac
  if [ "$after" -lt "$best" ] || [ "$after" -lt $((before + won)) ]; then
    lost=$((lost + 1))
    echo "kill $k: progress went from $before (+$won won) to $after"
  fi
  [ "$after" -gt "$best" ] && best=$after
done
echo "crash test: $kills kills, $lost lost, $corrupt corrupt; progress reached level $best"
[ $lost -eq 0 ] && [ $corrupt -eq 0 ]
