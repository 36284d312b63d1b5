#!/usr/bin/env bash
# Every output that cannot be written is an error with status 1, never a silent success: a
# backup sent to a full disk must not look like a backup. /dev/full fails every write.
set -euo pipefail
tool="$1"
game="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

expect_status() {  # expected-status description command...
  local expected="$1" what="$2" status=0
  shift 2
  "$@" > /dev/full 2> "$work/err" || status=$?
  [ "$status" -eq "$expected" ] || { echo "$what: exit $status, expected $expected"; cat "$work/err"; exit 1; }
}

printf 'a=1\n' > "$work/ok.properties"
mkdir "$work/none"
"$tool" snapshot export --data-dir "$work/none" > "$work/fresh.json"
expect_status 1 "snapshot export" "$tool" snapshot export --data-dir "$work/none"
expect_status 1 "snapshot check" "$tool" snapshot check "$work/fresh.json"
expect_status 1 "props" "$tool" props "$work/ok.properties"
grep -q 'cannot write the output: No space left on device' "$work/err"

printf 'dump\n' > "$work/dump.script"
export SDL_VIDEODRIVER=dummy
expect_status 1 "script dump" "$game" --headless --data-dir "$work/data" --script "$work/dump.script"
grep -q 'picquiz: script line 1: cannot write the dump' "$work/err"
expect_status 1 "--help" "$game" --help

# A store trace on a full disk: the game's commits stand, but the trace lost them, and the run
# must not pass for traced.
printf 'frames 2\ntap playButton\nframes 2\n' > "$work/play.script"
status=0
"$game" --headless --data-dir "$work/traced" --store-trace /dev/full --script "$work/play.script" \
  > /dev/null 2> "$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "--store-trace /dev/full: exit $status, expected 1"; exit 1; }
grep -q "^picquiz: cannot write the store trace '/dev/full': No space left on device" "$work/err" ||
  { cat "$work/err"; exit 1; }

# A fault in a properties file is named by file and line.
printf 'c=1\nb=\\u12zz\n' > "$work/bad.properties"
status=0
"$tool" props "$work/ok.properties" "$work/bad.properties" > /dev/null 2> "$work/err" || status=$?
[ "$status" -eq 1 ] || { echo "bad props: exit $status"; exit 1; }
grep -q "^picquiz-tool props: $work/bad.properties:2: " "$work/err" || { cat "$work/err"; exit 1; }
echo "write errors: ok"
