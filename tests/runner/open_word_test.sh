#!/usr/bin/env bash
# The game binary on the real catalogue opens the first answer by video: the slots fill with
# their letters, the answer is judged right, and the next question shows the open-word offer
# locked for the hour with its countdown running.
set -euo pipefail
source "$(dirname "$0")/headless_run.sh"
mapfile -t dumps <"$work/out"
if [ "${#dumps[@]}" -ne 2 ]; then
  echo "open word: ${#dumps[@]} dumps, not 2" >&2
  exit 1
fi
opened="${dumps[0]}"
for fragment in '"overlay":false' '"dialogs":["RightResultDialog"]' \
  '"progress":{"money":205,"question":1}' '"kind":"right"'; do
  if ! grep -qF -- "$fragment" <<<"$opened"; then
    echo "open word: after the video the dump lacks $fragment" >&2
    exit 1
  fi
done
blocked="$(grep -o '"blocked":true,"bound":true,"letter":"[A-Z]","required":"[A-Z]"' <<<"$opened" |
  awk -F'"' '$8 == $12' | wc -l)"
if [ "$blocked" -ne 5 ]; then
  echo "open word: $blocked slots hold their letter opened by the video, not 5" >&2
  exit 1
fi

next="${dumps[1]}"
grep -qF '"dialogs":[]' <<<"$next"
grep -qF '"name":"country_japan","number":2' <<<"$next"
lock="$(grep -o '"openWord":{[^}]*}' <<<"$next")"
if ! grep -qE '"openWord":\{"countdown":"59:5[0-9]","locked":true,"secondsLeft":35[0-9][0-9]\}' \
  <<<"$lock"; then
  echo "open word: the next question's offer is not locked for the hour: $lock" >&2
  exit 1
fi
echo "open word: ok"
