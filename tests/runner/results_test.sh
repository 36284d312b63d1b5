#!/usr/bin/env bash
# The game binary on the real catalogue plays a right, a near and a wrong answer: after each,
# the dump shows the coins, the saved progress and the result dialog.
set -euo pipefail
source "$(dirname "$0")/headless_run.sh"
mapfile -t dumps <"$work/out"
if [ "${#dumps[@]}" -ne 3 ]; then
  echo "results: ${#dumps[@]} dumps, not 3" >&2
  exit 1
fi

# expect DUMP_INDEX WHAT FRAGMENT...
expect() {
  local dump="${dumps[$1]}" what="$2"
  shift 2
  for fragment in "$@"; do
    if ! grep -qF -- "$fragment" <<<"$dump"; then
      echo "results: after the $what answer the dump lacks $fragment" >&2
      grep -o '"progress":{[^}]*}\|"result":{[^}]*\(}[^}]*\)\?}\|"dialogs":\[[^]]*\]' <<<"$dump" >&2
      exit 1
    fi
  done
}

expect 0 right '"money":205' '"progress":{"money":205,"question":1}' \
  '"dialogs":["RightResultDialog"]' \
  '"result":{"counter":205,"kind":"right","questionNumber":"1","target":205,"tokensInFlight":0}' \
  '"state":"Right"'
expect 1 near '"money":205' '"progress":{"money":205,"question":2}' \
  '"dialogs":["NormResultDialog"]' '"kind":"near","questionNumber":"2"' '"state":"NormWrong"' \
  '"name":"country_japan"'
expect 2 wrong '"money":202' '"progress":{"money":202,"question":2}' \
  '"dialogs":["WrongResultDialog"]' \
  '"result":{"counter":202,"kind":"wrong","nextShown":false,"questionNumber":"3",' \
  '"restartShown":true,"skip":{"countdown":"","interactable":true,"locked":false' \
  '"state":"Wrong"' '"name":"face_cat_dog"'
near_wrong="$(grep -o '"state":"NormWrong"' <<<"${dumps[1]}" | wc -l)"
if [ "$near_wrong" -ne 1 ]; then
  echo "results: the near answer marks $near_wrong letters, not 1" >&2
  exit 1
fi
echo "results: ok"
