#!/usr/bin/env bash
# F11 on an X server without a window manager: the window takes the whole screen and the frame
# fills its height (a pixel near the top and one near the bottom of the frame's middle column are
# drawn, the screen's edge beside it is a letterbox bar); F11 again gives the window back its
# size and place.
set -euo pipefail
game="$1"
test_name=fullscreen
source "$(dirname "$0")/x_session.sh"
require Xvfb xdotool xwininfo xwd od
width=1280
height=720
start_xvfb "${width}x${height}"

"$game" --lang en --data-dir "$work/data" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
window=""
for _ in $(seq 1 100); do
  window="$(xdotool search --name '^Picture Quiz$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no window"
geometry() {  # x y width height of the window on the screen
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
    /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
# The pixel at x y of the screen, as six hex digits (xwd of a 24-bit screen: 32 bits a pixel).
pixel() {
  local header ncolors line
  header=$((16#$(od -An -tx1 -N4 "$work/screen.xwd" | tr -d ' ')))
  ncolors=$((16#$(od -An -tx1 -j76 -N4 "$work/screen.xwd" | tr -d ' ')))
  line=$((16#$(od -An -tx1 -j48 -N4 "$work/screen.xwd" | tr -d ' ')))
  od -An -tx1 -j$((header + ncolors * 12 + $2 * line + $1 * 4)) -N3 "$work/screen.xwd" | tr -d ' \n'
}
wait_for() {  # until the window's geometry is "$1"
  for _ in $(seq 1 60); do
    [ "$(geometry)" = "$1" ] && return 0
    sleep 0.05
  done
  fail "the window is at $(geometry), expected $1"
}
sleep 0.5
windowed="$(geometry)"

xdotool key --window "$window" F11
wait_for "0 0 $width $height"
sleep 0.5
xwd -root -silent >"$work/screen.xwd"
middle=$((width / 2))
for y in 4 $((height - 5)); do
  [ "$(pixel "$middle" "$y")" != "000000" ] || fail "the frame does not fill the screen: row $y is black"
done
[ "$(pixel 4 $((height / 2)))" = "000000" ] || fail "no letterbox bar at the screen's edge"

xdotool key --window "$window" F11
wait_for "$windowed"
echo "fullscreen: ok"
