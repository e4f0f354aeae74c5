#!/usr/bin/env bash
# The word processor's keys and the primary selection in a real X server with a window
# manager (openbox): after a click in the read-me, a new document, whose caret shows at its
# top left, not where the click was; Tab types its spaces and
# leaves the keyboard in the document (the font boxes after it never get it), Alt with a
# letter no menu takes types nothing, and AltGr types on German and French layouts. A line
# selected by keys is offered as the primary selection (read by xclip), and the middle button
# pastes it, and then what another program selected, where it clicks. The document saved
# through the dialog (read by pagora-cli dump) holds exactly that text. Every wait has a time
# limit, so a broken program fails the test instead of hanging it.
#
#   app_keys_test.sh PAGORA PAGORA_CLI
set -euo pipefail
pagora=$1 cli=$2
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=app
source "$here/x_session.sh"

use_own_home
# The status bar's texts, which change once a paste has reached the document.
export PAGORA_STATUS_LOG="$work/status.log"

start_x_server
start_window_manager

source "$here/app_session.sh"

# Waits until the status bar shows other figures than $1 (the document changed and was
# counted), so that an event under way has reached the document before the next one.
wait_for_status_change() {
  for _ in $(seq 150); do
    if [ "$(tail -n 1 "$PAGORA_STATUS_LOG" 2>/dev/null || true)" != "$1" ]; then return 0; fi
    sleep 0.1
  done
  fail "the document did not change: the status bar still shows '$1'"
}

# The primary selection as another program reads it, once it is $1 (within a few seconds).
wait_for_primary() {
  offered=''
  for _ in $(seq 50); do
    offered=$(timeout 5 xclip -selection primary -o 2>/dev/null || true)
    if [ "$offered" = "$1" ]; then return 0; fi
    sleep 0.1
  done
  fail "the primary selection holds '$offered', not '$1'"
}

keyboard_layout() {
  timeout 5 setxkbmap -layout "$1" || fail "setxkbmap could not switch to the $1 layout"
}

# Leaks of the X session's libraries are not the program's (see viewer_test.sh).
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" >"$work/app.out" 2>"$work/app.err" &
program_pid=$!
window_named '^readme\.pgf (\(\*\) )?- Pagora'
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT

# 1. A click in the read-me, then a new document.
timeout 5 xdotool mousemove --sync $((X + WIDTH / 3)) $((Y + HEIGHT / 2)) click 1 || fail "xdotool could not click"
timeout 5 xdotool key ctrl+n || fail "xdotool could not press Ctrl+N"
window_named '^Untitled'
# The caret (it blinks: looked for a few times) is all that is dark on the new white page.
caret=''
for _ in $(seq 25); do
  xwd -root -silent >"$work/screen.xwd"
  page_box=''
  eval "$("$python" "$here/screen_check.py" "$work/screen.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  if [ -n "$page_box" ]; then
    read -r page_left page_top page_right page_bottom <<<"$page_box"
    box=''
    eval "$("$python" "$here/screen_check.py" "$work/screen.xwd" "$page_left" "$page_top" \
      $((page_right - page_left)) $((page_bottom - page_top)))"
    if [ -n "$box" ]; then caret=$box; break; fi
  fi
  sleep 0.2
done
[ -n "$caret" ] || fail "no caret shows on the new document's page"
read -r caret_left caret_top _ _ <<<"$caret"
# At the top left of the page's text, inside the sheet's margins: in its first quarter across
# and its first third down, where the click in the read-me was not.
if [ $((4 * (caret_left - page_left))) -gt $((page_right - page_left)) ] ||
   [ $((3 * (caret_top - page_top))) -gt $((page_bottom - page_top)) ]; then
  fail "the new document's caret stands at $caret, not at the top left of its page ($page_box)"
fi

# 2. Tab types spaces and the letters after it go on into the document; Shift+Tab and Alt
# with a letter type nothing.
timeout 10 xdotool type --delay 30 'one' || fail "xdotool could not type"
timeout 5 xdotool key Tab || fail "xdotool could not press Tab"
timeout 10 xdotool type --delay 30 'two' || fail "xdotool could not type"
timeout 5 xdotool key alt+k alt+w shift+Tab || fail "xdotool could not press Alt+K, Alt+W and Shift+Tab"

# 3. The line selected by keys is what other programs get as the primary selection.
timeout 5 xdotool key Home shift+End || fail "xdotool could not select the line"
wait_for_primary 'one        two'
timeout 5 xdotool key End Return || fail "xdotool could not start a new paragraph"

# 4. AltGr types: '@' and the euro sign on a German layout, 'é' and '@' on a French one.
keyboard_layout de
timeout 10 xdotool type --delay 50 '@€' || fail "xdotool could not type on the German layout"
keyboard_layout fr
timeout 10 xdotool type --delay 50 'é@' || fail "xdotool could not type on the French layout"
keyboard_layout us

# 5. The middle button below the text pastes the primary selection at the end of the last
# line; then what another program selected.
# (Two places: xdotool's --sync waits for the pointer to move.)
# The figures of what was typed, once they stay the same for a second.
before='' steady=0
for _ in $(seq 150); do
  now=$(tail -n 1 "$PAGORA_STATUS_LOG" 2>/dev/null || true)
  if [ -n "$now" ] && [ "$now" = "$before" ]; then steady=$((steady + 1)); else steady=0; fi
  before=$now
  if [ "$steady" -ge 10 ]; then break; fi
  sleep 0.1
done
timeout 5 xdotool mousemove --sync $((X + WIDTH - 80)) $((Y + HEIGHT - 80)) click 2 ||
  fail "xdotool could not click the middle button"
# Pasted before another program takes the selection over, however busy the machine is.
wait_for_status_change "$before"
printf 'far' >"$work/far.txt"
# In the foreground (-quiet) so that it can be ended; it serves the selection until then.
xclip -quiet -selection primary -i "$work/far.txt" >/dev/null 2>&1 &
xclip_pid=$!
wait_for_primary 'far'
timeout 5 xdotool mousemove --sync $((X + WIDTH - 90)) $((Y + HEIGHT - 90)) click 2 ||
  fail "xdotool could not click the middle button"
sleep 0.5
kill "$xclip_pid" 2>/dev/null || true

save_as "$work/keys.pgf"
quit_pagora

timeout 20 "$cli" dump "$work/keys.pgf" >"$work/dump.json" 2>"$work/dump.err" ||
  fail "pagora-cli could not read keys.pgf: $(cat "$work/dump.err")"
"$python" - "$work/dump.json" <<'EOF' || fail "the saved document is not what was typed and pasted"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
paragraphs = []
for item in doc["items"]:
    if not paragraphs or "pgifContinuesPara" not in item.get("Flags", []):
        paragraphs.append("")
    if item["Kind"] == "TPGTextItemInfo":
        paragraphs[-1] += item["Text"]
expected = ["one        two", "@\u20ac\u00e9@one        twofar"]
if paragraphs != expected:
    print("saved paragraphs %r, expected %r" % (paragraphs, expected), file=sys.stderr)
    sys.exit(1)
EOF
echo "ok: under openbox a new document's caret stood at its start, Tab typed and kept the keyboard, Alt+K typed nothing, AltGr typed; the keys' selection was the primary selection and the middle button pasted it and another program's"
