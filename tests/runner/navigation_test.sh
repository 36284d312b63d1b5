#!/usr/bin/env bash
# The game binary on the real catalogue: Play opens the game scene, the back key returns to the
# menu, and the achievements button shows the coming-soon toast, which then hides itself.
set -euo pipefail
source "$(dirname "$0")/headless_run.sh"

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
