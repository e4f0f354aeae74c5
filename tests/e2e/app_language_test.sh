#!/usr/bin/env bash
# The word processor's interface language in a real X server, with a fresh home. The first
# start on a German desktop speaks German: its Language button (bottom right) opens the dialog
# titled "Sprache wählen". Persian, last in the list, is chosen there, and the program quits.
# The next start on the same German desktop keeps that choice: its button now stands bottom
# left (the window is right to left) and opens the dialog titled "انتخاب زبان". Every wait has
# a time limit, so a broken program fails the test instead of hanging it.
#
#   app_language_test.sh PAGORA
# With PAGORA_E2E_SHOTS set to a folder, screenshots of both starts are left there.
set -euo pipefail
pagora=$1
here=$(cd "$(dirname "$0")" && pwd)
program_name=app
source "$here/x_session.sh"

# xdotool matches window titles in UTF-8; the program alone is on a German desktop.
use_own_home
unset LANGUAGE
settings="$XDG_CONFIG_HOME/Pagora/Pagora.conf"

start_x_server

start_pagora() {
  # Leaks of the X session's libraries are not the program's (see viewer_test.sh).
  LC_ALL=de_DE.UTF-8 ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" >>"$work/app.out" 2>>"$work/app.err" &
  program_pid=$!
}

source "$here/app_session.sh"

# The id of a visible window whose title is exactly $1, in $dialog; none when there is none.
# xdotool's own search matches no title with letters beyond ASCII, so titles are compared here.
find_titled() {
  dialog=''
  local id
  for id in $(timeout 5 xdotool search --onlyvisible --name '.' 2>/dev/null); do
    if [ "$(timeout 2 xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]; then
      dialog=$id
      return 0
    fi
  done
  return 1
}

# Clicks the Language button, $1 "left" or "right" of the status bar, and waits for the
# dialog titled exactly $2; Escape closes it when $3 is "cancel", else End and Enter choose the last
# language listed.
use_language_button() {
  eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
  local x=$((X + WIDTH - 45))
  if [ "$1" = left ]; then x=$((X + 45)); fi
  timeout 5 xdotool mousemove --sync "$x" $((Y + HEIGHT - 12)) sleep 0.2 click 1 || fail "xdotool could not click"
  for _ in $(seq 50); do
    if find_titled "$2"; then break; fi
    sleep 0.2
  done
  [ -n "$dialog" ] || fail "no dialog titled '$2'; windows: $(timeout 5 xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | tr '\n' '|')"
  timeout 5 xdotool windowactivate --sync "$dialog" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$dialog" || true
  sleep 0.3
  if [ -n "${PAGORA_E2E_SHOTS:-}" ]; then
    sleep 1  # the dialog painted
    xwd -root -silent >"$PAGORA_E2E_SHOTS/language-$1.xwd"
  fi
  if [ "${3:-}" = cancel ]; then
    timeout 5 xdotool key Escape || fail "xdotool could not press Escape"
  else
    timeout 5 xdotool key End sleep 0.2 key Return || fail "xdotool could not choose in the list"
  fi
  for _ in $(seq 50); do
    if ! find_titled "$2"; then return 0; fi
    sleep 0.1
  done
  fail "the dialog '$2' did not close"
}

# 1. First start: the desktop's German, and nothing stored until the user chooses.
start_pagora
window_named '^readme\.pgf'
[ ! -e "$settings" ] || ! grep -q '^language=' "$settings" || fail "a language was stored before any choice"
use_language_button right 'Sprache wählen'
# Stored as the window follows the choice, before the program ends.
for _ in $(seq 50); do
  if grep -q '^language=Persian$' "$settings" 2>/dev/null; then break; fi
  sleep 0.1
done
grep -q '^language=Persian$' "$settings" || fail "the choice was not stored: $(cat "$settings" 2>/dev/null)"
window_named '^readme\.pgf'
quit_pagora

# 2. Next start on the same desktop: the stored choice wins, the window is right to left.
start_pagora
window_named '^readme\.pgf'
use_language_button left 'انتخاب زبان' cancel
window_named '^readme\.pgf'
quit_pagora
grep -q '^language=Persian$' "$settings" || fail "the stored choice did not survive: $(cat "$settings")"
echo "ok: started in the desktop's German, kept the Persian chosen, mirrored the window"
