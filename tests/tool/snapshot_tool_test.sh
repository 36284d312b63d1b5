#!/usr/bin/env bash
# The snapshot commands as support runs them: export never creates a store, check tells an
# edited save from a real one by its exit status.
set -euo pipefail
tool="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A data folder without a store: the fresh snapshot, and still no store afterwards.
mkdir "$work/none"
"$tool" snapshot export --data-dir "$work/none" > "$work/fresh.json"
grep -q '"prefName":"money","value":0,"hash":""' "$work/fresh.json"
[ ! -e "$work/none/prefs.sqlite3" ] || { echo "export created a store"; exit 1; }

# A mistyped folder, or a file given for one: no snapshot, status 1, the folder named.
echo x > "$work/a-file"
for dir in "$work/mistyped" "$work/a-file"; do
  status=0
  "$tool" snapshot export --data-dir "$dir" > "$work/out.json" 2> "$work/err" || status=$?
  [ "$status" -eq 1 ] || { echo "export of $dir: exit $status, expected 1"; exit 1; }
  [ ! -s "$work/out.json" ] || { echo "export of $dir printed a snapshot"; exit 1; }
  grep -q "^picquiz-tool snapshot: no data folder '$dir'" "$work/err" || { cat "$work/err"; exit 1; }
done
[ ! -e "$work/mistyped" ] || { echo "export made the mistyped folder"; exit 1; }

# The fresh snapshot checks clean.
"$tool" snapshot check "$work/fresh.json" > /dev/null

# A made-up hash for a non-default value fails the check: exit 1.
sed 's/"prefName":"money","value":0,"hash":""/"prefName":"money","value":500,"hash":"0123456789abcdef0123456789abcdef"/' \
  "$work/fresh.json" > "$work/edited.json"
status=0
"$tool" snapshot check "$work/edited.json" > "$work/edited.out" || status=$?
[ "$status" -eq 1 ] || { echo "edited snapshot: exit $status, expected 1"; exit 1; }
grep -q 'money' "$work/edited.out"

# Not a snapshot at all: exit 2.
echo 'not json' > "$work/garbage.json"
status=0
"$tool" snapshot check "$work/garbage.json" > /dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "garbage: exit $status, expected 2"; exit 1; }
echo "snapshot tool: ok"
