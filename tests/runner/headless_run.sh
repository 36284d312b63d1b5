# Sourced by the headless ctests (runner/NAME_test.sh GAME SCRIPT): plays SCRIPT on the game
# binary, headless in English, over a fresh data folder that goes when the test ends. The dump
# lines are in "$work/out"; a script error fails the test with the game's own message.
game="$1"
script="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$game" --headless --lang en --data-dir "$work/data" --script "$script" >"$work/out" 2>"$work/err"
if grep -q '^picquiz: ' "$work/err"; then
  cat "$work/err" >&2
  exit 1
fi
