#!/usr/bin/env bash
# One game per data folder: while a game runs on a folder, a second one on it refuses to start
# with one line naming the folder (status 1), picquiz-tool snapshot export still reads the
# folder, and once the first game is killed the folder is free again.
set -euo pipefail
game="$1"
tool="$2"
work="$(mktemp -d)"
first=""
trap '[ -z "$first" ] || kill -9 "$first" 2>/dev/null || true; rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
data="$work/data"
printf 'frames 2\ndump\n' >"$work/dump.script"

fail() {
  echo "one game per folder: $*" >&2
  exit 1
}

# The first game, in its window loop (about a minute of frames unless it is killed).
"$game" --headless --lang en --data-dir "$data" --quit-after 3600 >"$work/first.out" 2>&1 &
first=$!
for _ in $(seq 1 200); do
  [ -e "$data/prefs.sqlite3" ] && ! flock -n "$data/picquiz.lock" true && break
  sleep 0.05
done
[ -e "$data/prefs.sqlite3" ] || fail "the first game made no store"

status=0
"$game" --headless --lang en --data-dir "$data" --script "$work/dump.script" \
  >"$work/second.out" 2>"$work/second.err" || status=$?
[ "$status" -eq 1 ] || fail "the second game: status $status, expected 1"
[ ! -s "$work/second.out" ] || fail "the second game played: $(cat "$work/second.out")"
[ "$(wc -l <"$work/second.err")" -eq 1 ] || fail "not one line: $(cat "$work/second.err")"
grep -q "^picquiz: the data folder '$data' is in use by another game" "$work/second.err" ||
  fail "$(cat "$work/second.err")"

"$tool" snapshot export --data-dir "$data" >"$work/snapshot.json" ||
  fail "the export does not read a folder a game holds"
grep -q '"prefName":"money"' "$work/snapshot.json" || fail "no snapshot: $(cat "$work/snapshot.json")"

# A game killed leaves the folder free: the kernel lets go of its lock.
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=""
"$game" --headless --lang en --data-dir "$data" --script "$work/dump.script" >"$work/third.out" \
  2>"$work/third.err" || fail "after the kill: $(cat "$work/third.err")"
grep -q '"scene":"MainMenu"' "$work/third.out" || fail "after the kill, no menu"
echo "one game per folder: ok"
