#!/usr/bin/env bash
# The word processor's status bar in a real X server: opening a text of several pages in
# several scripts, the bar shows the caret's page of the page count and the words and
# characters; Ctrl+End moves to the last page, typing counts again once the typing rests,
# and a selection of everything shows its share. The bar's texts are read from the log the
# program writes with PAGORA_STATUS_LOG; the bar itself must show dark text. Every wait has
# a time limit.
#
#   app_status_test.sh PAGORA
# With PAGORA_E2E_SHOTS set to a folder, the window's screenshot is left there as
# status-bar.xwd and status-bar.png.
set -euo pipefail
pagora=$1
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=app
source "$here/x_session.sh"

use_own_home
# PDF output is the current printer whatever is installed: pages of A4 with 20 mm margins.
export CUPS_SERVER="$work/no-cups.sock"
export PAGORA_STATUS_LOG="$work/status.log"

start_x_server
source "$here/app_session.sh"

# One line of six words in five scripts and an emoji (25 characters), then 199 lines of
# three words (16 characters each): 603 words, 3209 characters, several pages.
{
  printf 'Hello \xD0\xBC\xD0\xB8\xD1\x80 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D '
  printf '\xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x91\x8D\n'
  for _ in $(seq 199); do echo 'alpha beta gamma'; done
} >"$work/pages.txt"

ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" "$work/pages.txt" >"$work/app.out" 2>"$work/app.err" &
program_pid=$!
window_named '^pages\.txt - Pagora'
main_wid=$wid

# Waits until the bar's last texts match $1 (an extended regular expression); $shown is them.
status_shows() {
  shown=''
  for _ in $(seq 150); do
    shown=$(tail -n 1 "$PAGORA_STATUS_LOG" 2>/dev/null || true)
    if [[ "$shown" =~ $1 ]]; then return 0; fi
    sleep 0.1
  done
  fail "the status bar shows '$shown', not like '$1'"
}

status_shows '^Page 1 of ([0-9]+) \| Words: 603 \| Characters: 3209$'
pages=${BASH_REMATCH[1]}
[ "$pages" -ge 3 ] || fail "200 lines are $pages pages"

timeout 5 xdotool key ctrl+End || fail "xdotool could not press Ctrl+End"
status_shows "^Page $pages of $pages \\| Words: 603 "

timeout 10 xdotool type --delay 30 ' extra' || fail "xdotool could not type"
status_shows '\| Words: 604 \| Characters: 3215$'

timeout 5 xdotool key ctrl+a || fail "xdotool could not press Ctrl+A"
status_shows '\| Words: 604 of 604 \| Characters: 3215 of 3215$'

# The bar shows it: dark text in the bottom strip of the window, left of the Language button.
eval "$(xdotool getwindowgeometry --shell "$main_wid")"
xwd -root -silent >"$work/status-bar.xwd"
dark=0 total=0
eval "$("$python" "$here/screen_check.py" "$work/status-bar.xwd" "$X" $((Y + HEIGHT - 30)) $((WIDTH - 120)) 30 \
        --png "$work/status-bar.png")"
if [ -n "${PAGORA_E2E_SHOTS:-}" ]; then cp "$work/status-bar.xwd" "$work/status-bar.png" "$PAGORA_E2E_SHOTS/"; fi
[ "$dark" -gt 100 ] || fail "the status bar shows no text ($dark dark pixels of $total)"

echo "ok: the status bar showed page 1 of $pages, the words and characters in five scripts, the last page at Ctrl+End, a typed word counted and the whole selection's share"
