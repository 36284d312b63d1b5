#!/usr/bin/env bash
# The game binary on the real catalogue: Play opens the first question, typing its answer
# (APPLE in English) letter by letter puts every letter in its slot with its pool tile bound.
set -euo pipefail
source "$(dirname "$0")/headless_run.sh"

dump="$(tail -n 1 "$work/out")"
expected='"slots":['
for letter in A P P L E; do
  expected+="{\"blocked\":false,\"bound\":true,\"letter\":\"$letter\",\"required\":\"$letter\","
  expected+='"shown":true,"state":"Right"},'
done
expected="${expected%,}]"
if ! grep -qF "$expected" <<<"$dump"; then
  echo "first answer: the slots are not all filled with their tiles:" >&2
  grep -o '"slots":\[[^]]*\]' <<<"$dump" >&2 || echo "$dump" >&2
  exit 1
fi
pool="$(grep -o '"pool":\[[^]]*\]' <<<"$dump")"
bound="$(grep -o '"bound":true' <<<"$pool" | wc -l)"
if [ "$bound" -ne 5 ]; then
  echo "first answer: $bound pool tiles are bound, not 5" >&2
  exit 1
fi
grep -q '"scene":"GameScreenTheme"' <<<"$dump"
grep -q '"question":{"name":"shadow_apple","number":1' <<<"$dump"
echo "first answer: ok"
