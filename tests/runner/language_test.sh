#!/usr/bin/env bash
# The game binary on the real text tables: the settings dialog's language button redraws the
# menu behind it in Russian at once, and the choice outlives the dialog.
set -euo pipefail
source "$(dirname "$0")/headless_run.sh"
if [ "$(wc -l <"$work/out")" -ne 3 ]; then
  echo "expected 3 dump lines, got $(wc -l <"$work/out")" >&2
  exit 1
fi

text() {  # the text of the object at a path, on dump line $1
  sed -n "$1p" "$work/out" | grep -o "\"path\":\"$2\",\(\"rect\":\[[^]]*\],\)\?\"text\":\"[^\"]*\"" |
    sed 's/.*"text":"//; s/"$//'
}
expect() {
  if [ "$2" != "$3" ]; then
    echo "$1: expected '$2', got '$3'" >&2
    exit 1
  fi
}
menu=SceneRoot/Canvas
expect "play before" "Play" "$(text 1 $menu/playButton/label)"
expect "play" "Играть" "$(text 2 $menu/playButton/label)"
expect "settings" "Настройки" "$(text 2 $menu/settingsButton/label)"
expect "achievements" "Достижения" "$(text 2 $menu/achievementsButton/label)"
expect "dialog title" "Настройки" "$(text 2 $menu/SettingsDialog/panel/title)"
expect "play after the dialog" "Играть" "$(text 3 $menu/playButton/label)"
grep -q '\[SettingsController\] ChangeLanguage: ' "$work/err" || {
  echo "no ChangeLanguage log line" >&2
  exit 1
}
echo "language: ok"
