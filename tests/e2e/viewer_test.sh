#!/usr/bin/env bash
# The viewer in a real X server: it paints the read-me (dark text on a light page), a drag
# from the left margin selects its first lines, Ctrl+C puts their text on the clipboard, a
# click on a link is reported, and Ctrl+Q ends it without an error.
# Every wait has a time limit, so a broken viewer fails the test instead of hanging it.
#
#   viewer_test.sh VIEWER README_PGF README_SOURCE
set -euo pipefail
viewer=$1 readme=$2 source=$3
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=viewer
source "$here/x_session.sh"

# The first word of the read-me's first heading, which the selection starts with.
word=$(sed -n 's/^# *//p' "$source" | head -1 | awk '{print $1}')
[ -n "$word" ] || fail "no heading in $source"

start_x_server

# The X session's libraries (D-Bus among them) leave allocations behind at exit, which
# LeakSanitizer would report in sanitized builds; the widget's own memory is checked by the
# unit tests, and other sanitizer errors still fail the viewer.
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb timeout 50 "$viewer" "$readme" \
  >"$work/viewer.out" 2>"$work/viewer.err" &
program_pid=$!

title=$(basename "$readme")
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^${title//./\\.}\$" | head -1) || true
[ -n "$wid" ] || fail "no window titled $title"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT

# Painted: mostly light, with enough dark pixels for text.
painted=''
for _ in $(seq 20); do
  xwd -root -silent >"$work/screen.xwd"
  light=0 dark=0 total=0 box=''
  eval "$("$python" "$here/screen_check.py" "$work/screen.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  if [ "$light" -gt $((total / 2)) ] && [ "$dark" -gt 500 ]; then
    painted=yes
    break
  fi
  sleep 0.3
done
[ -n "$painted" ] || fail "the window shows no text (light $light, dark $dark of $total pixels)"

# From the left margin beside the first line of text, down and right over a few lines.
read -r _left top _right _bottom <<<"$box"
timeout 5 xdotool windowfocus --sync "$wid" || true
timeout 10 xdotool mousemove $((X + 2)) $((top + 8)) sleep 0.1 mousedown 1 sleep 0.1 \
  mousemove $((X + WIDTH / 4)) $((top + 30)) sleep 0.1 \
  mousemove $((X + WIDTH / 2)) $((top + 50)) sleep 0.1 mouseup 1 sleep 0.2 key ctrl+c ||
  fail "xdotool could not drag"

copied=''
for _ in $(seq 10); do
  copied=$(timeout 2 xclip -o -selection clipboard 2>/dev/null) || true
  if [[ $copied == *"$word"* ]]; then break; fi
  sleep 0.3
done
[[ $copied == *"$word"* ]] || fail "the clipboard holds '${copied:0:200}', without '$word'"
kill -0 "$program_pid" 2>/dev/null || fail "the viewer ended early"

# The links are at the read-me's end (green): a click on the first one is reported.
timeout 5 xdotool key End || fail "xdotool could not press End"
green_box=''
for _ in $(seq 20); do
  xwd -root -silent >"$work/screen.xwd"
  green_box=''
  eval "$("$python" "$here/screen_check.py" "$work/screen.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  if [ -n "$green_box" ]; then break; fi
  sleep 0.3
done
[ -n "$green_box" ] || fail "no link in sight at the end of the document"
read -r gl gt _gr gb <<<"$green_box"
timeout 5 xdotool mousemove $((gl + 4)) $(((gt + gb) / 2)) sleep 0.2 click 1 || fail "xdotool could not click"
jumped=''
for _ in $(seq 20); do
  if grep -q '^jump 0$' "$work/viewer.out"; then jumped=yes; break; fi
  sleep 0.1
done
[ -n "$jumped" ] || fail "a click on the link was not reported (stdout: $(head -c 200 "$work/viewer.out"))"

# Ctrl+Q ends it cleanly.
xdotool key ctrl+q
for _ in $(seq 100); do
  if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
status=0
kill -0 "$program_pid" 2>/dev/null && fail "the viewer did not quit on Ctrl+Q"
wait "$program_pid" || status=$?
program_pid=''
[ "$status" -eq 0 ] || fail "the viewer ended with status $status"
echo "ok: painted ($dark dark pixels), copied '${copied:0:40}...', followed a link, quit"
