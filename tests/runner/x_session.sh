# What the tests on a real window share, sourced after setting `test_name`: a scratch folder
# ($work), the game and X server they start stopped at exit, `fail` showing the game's last
# errors, `require` for the programs they use, and `start_xvfb WIDTHxHEIGHT` on a free display.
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
  echo "$test_name: $*" >&2
  [ -f "$work/game.err" ] && tail -n 20 "$work/game.err" >&2
  exit 1
}
require() {
  for program in "$@"; do
    command -v "$program" >/dev/null || fail "$program is missing (scripts/setup installs it)"
  done
}
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
  export DISPLAY=":$(head -n 1 "$work/display")"
}
export SDL_AUDIODRIVER=dummy
# No session bus here: without an address libdbus forks a launcher from inside SDL_Init, and a
# fork of a threaded process under the address sanitizer can hang in the child's allocator.
export DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/picquiz-no-session-bus"
