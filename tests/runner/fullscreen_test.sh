#!/usr/bin/env bash
# F11 on an X server without a window manager: the window takes the whole screen and the frame
# fills its height (a pixel near the top and one near the bottom of the frame's middle column are
# drawn, the screen's edge beside it is a letterbox bar); F11 again gives the window back its
# size and place.
set -euo pipefail
game="$1"
for program in Xvfb xdotool xwininfo xwd od; do
  if ! command -v "$program" >/dev/null; then
    echo "fullscreen: $program is missing (scripts/setup installs it)" >&2
    exit 1
  fi
done
work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "fullscreen: $*" >&2
  [ -f "$work/game.err" ] && tail -n 20 "$work/game.err" >&2
  exit 1
}
export SDL_AUDIODRIVER=dummy
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/picquiz-no-session-bus"
width=1280
height=720
Xvfb -displayfd 3 -screen 0 ${width}x${height}x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"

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
