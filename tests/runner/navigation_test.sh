#!/usr/bin/env bash
# The game binary on the real catalogue: Play opens the game scene, the back key returns to the
# menu, and the achievements button shows the coming-soon toast, which then hides itself.
set -euo pipefail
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

field() {  # the value of a top-level field on each dump line
  grep -o "\"$1\":\(null\|\"[^\"]*\"\|\[[^]]*\]\)" "$work/out" | sed "s/^\"$1\"://" | tr '\n' ' '
}
expect() {
  if [ "$2" != "$3" ]; then
    echo "$1: expected '$2', got '$3'" >&2
    exit 1
  fi
}
expect scenes '"MainMenu" "GameScreenTheme" "MainMenu" "MainMenu" "MainMenu" ' "$(field scene)"
expect toasts 'null null null "Coming soon!" null ' "$(field toast)"
expect dialogs '[] [] [] [] [] ' "$(field dialogs)"
echo "navigation: ok"
