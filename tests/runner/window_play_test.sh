#!/usr/bin/env bash
# A run like a person's, on the real window under Xvfb: the first question by mouse, the second
# by keyboard, then the back key to the menu and out. The outcome is read from the saved store
# with picquiz-tool, as another program would: progress 2 and 200 + 5 + 5 coins.
#
# Where to click comes from the headless runner's dump of the same game (the same seed, so the
# same pool): the rects it gives are pixels of a window of the default size, which is the size
# the window starts at on this screen.
set -euo pipefail
game="$1"
tool="$2"
test_name="window play"
source "$(dirname "$0")/x_session.sh"
require Xvfb xdotool jq
seed=15

# --- where a person would click: the headless dumps of the menu and of the first question
cat >"$work/plan.script" <<'EOF'
frames 2
dump
tap playButton
frames 3
dump
EOF
"$game" --headless --lang en --seed "$seed" --data-dir "$work/plan-data" \
  --script "$work/plan.script" >"$work/plan.json" 2>"$work/plan.err" || fail "the plan run failed"
centre() { jq -r "$1 | \"\\((.[0] + .[2] / 2) | floor) \\((.[1] + .[3] / 2) | floor)\""; }
play_at="$(sed -n 1p "$work/plan.json" | centre '.objects[] | select(.name == "playButton") | .rect')"
# One line per tile, in pool order: letter, x, y.
sed -n 2p "$work/plan.json" | jq -r '
  [.objects[] | select(.name == "randomLetter") | .rect] as $rects
  | .pool | to_entries[]
  | "\(.value.letter) \(($rects[.key][0] + $rects[.key][2] / 2) | floor) \(($rects[.key][1] + $rects[.key][3] / 2) | floor)"' \
  >"$work/tiles"
[ "$(wc -l <"$work/tiles")" -eq 20 ] || fail "the plan has no pool of 20 tiles"

# --- a display of a common size, on a free display number
start_xvfb 1920x1080

"$game" --lang en --seed "$seed" --data-dir "$work/data" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Picture Quiz$' | head -n 1)" ||
  fail "no window appeared"
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')"
[ "$geometry" = "540x960" ] || fail "the window started at $geometry, not 540x960"
sleep 1

click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  sleep 0.3
}
# The saved progress and coins, as picquiz-tool reads the store.
saved() {
  "$tool" snapshot export --data-dir "$work/data" 2>/dev/null |
    jq -r --arg name "$1" '.hashedInts[] | select(.prefName == $name) | .value'
}
wait_saved_question() {
  for _ in $(seq 100); do
    [ "$(saved last_question)" = "$1" ] && return 0
    sleep 0.1
  done
  fail "the store never showed progress $1 (it shows $(saved last_question))"
}

# --- question 1 by mouse: Play, then the tiles of A P P L E
# shellcheck disable=SC2086
click $play_at
sleep 1
used=" "
for letter in A P P L E; do
  index=0
  found=""
  while read -r tile x y; do
    if [ "$tile" = "$letter" ] && [[ "$used" != *" $index "* ]]; then
      used+="$index "
      click "$x" "$y"
      found=1
      break
    fi
    index=$((index + 1))
  done <"$work/tiles"
  [ -n "$found" ] || fail "no tile carries $letter"
done
wait_saved_question 1

# --- question 2 by keyboard: Enter takes the right answer's Next, then the letters, typed in
# lower case
sleep 1
xdotool windowfocus --sync "$window"
xdotool key Return
sleep 0.8
xdotool type --delay 150 japan
wait_saved_question 2

# --- Next, the back key to the menu and the back key out
sleep 1
xdotool key Return
sleep 0.8
xdotool key Escape
sleep 1
xdotool key Escape
for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the back key in the menu did not quit"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"

[ "$(saved last_question)" = 2 ] || fail "progress $(saved last_question), not 2"
[ "$(saved money)" = 210 ] || fail "$(saved money) coins, not 210"
echo "window play: ok (progress 2, 210 coins)"
