#!/usr/bin/env bash
# The editor in a real X server, on a file that does not exist yet: a line typed in Latin and
# Cyrillic, then Ctrl+A and Ctrl+C put exactly that line on the clipboard, Ctrl+Z takes the
# last typed character back (undoing typing goes a character at a time), Ctrl+S saves, and
# the saved PGF (read by pagora-cli dump) holds the rest of the line in Unicode text. The
# typed line must show on the screen as it is typed, not only be in the document.
# Every wait has a time limit, so a broken editor fails the test instead of hanging it.
#
#   editor_test.sh EDITOR PAGORA_CLI
set -euo pipefail
editor=$1 cli=$2
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=editor
source "$here/x_session.sh"

# Waits up to about 15 s for the clipboard to hold exactly $1 (carriage returns dropped): a
# machine busy with other tests may be slow to answer.
clipboard_is() {
  for _ in $(seq 45); do
    copied=$(timeout 2 xclip -o -selection clipboard 2>/dev/null | tr -d '\r') || true
    if [ "$copied" = "$1" ]; then return 0; fi
    sleep 0.3
  done
  return 1
}

# xdotool reads the text it types in the locale's encoding.
export LC_ALL=C.UTF-8
line='Hello Привет'
undone='Hello Приве'
doc="$work/notes.pgf"

start_x_server

# Leaks of the X session's libraries are not the editor's (see viewer_test.sh).
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb timeout 50 "$editor" "$doc" \
  >"$work/editor.out" 2>"$work/editor.err" &
program_pid=$!

# The title is the file name, with a mark after it while there are unsaved changes.
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^notes\.pgf' | head -1) || true
[ -n "$wid" ] || fail "no window titled notes.pgf"
[ ! -e "$doc" ] || fail "starting the editor created $doc"
timeout 5 xdotool windowfocus --sync "$wid" || true

# xdotool types a character the keymap lacks through a spare keycode it maps for that key and
# maps again for the next, so a busy client reading a key late sees another character. The
# line's Cyrillic letters get keycodes of their own first, as a Russian layout would give them.
spare=($(xmodmap -pke | awk 'NF == 3 && $2 > 8 {print $2}'))
[ "${#spare[@]}" -ge 6 ] || fail "the X server's keymap has no spare keycodes"
xmodmap -e "keycode ${spare[0]} = Cyrillic_pe Cyrillic_PE" -e "keycode ${spare[1]} = Cyrillic_er Cyrillic_ER" \
  -e "keycode ${spare[2]} = Cyrillic_i Cyrillic_I" -e "keycode ${spare[3]} = Cyrillic_ve Cyrillic_VE" \
  -e "keycode ${spare[4]} = Cyrillic_ie Cyrillic_IE" -e "keycode ${spare[5]} = Cyrillic_te Cyrillic_TE" ||
  fail "xmodmap could not give the Cyrillic letters keycodes"
timeout 15 xdotool type --delay 30 "$line" || fail "xdotool could not type '$line'"

# Painted: the line as text shows about 180 dark pixels, the caret alone a few dozen.
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
shown=''
for _ in $(seq 40); do
  xwd -root -silent >"$work/screen.xwd"
  dark=0
  eval "$("$python" "$here/screen_check.py" "$work/screen.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  if [ "$dark" -gt 100 ]; then shown=yes; break; fi
  sleep 0.3
done
[ -n "$shown" ] || fail "the typed line does not show in the window ($dark dark pixels)"
timeout 5 xdotool key ctrl+a sleep 0.2 key ctrl+c || fail "xdotool could not press Ctrl+A, Ctrl+C"
clipboard_is "$line" || fail "after typing, Ctrl+A and Ctrl+C the clipboard holds '${copied:0:200}', not '$line'"
kill -0 "$program_pid" 2>/dev/null || fail "the editor ended early"

# Undo takes the last typed character back; Ctrl+S saves.
timeout 5 xdotool key ctrl+z sleep 0.3 key ctrl+s || fail "xdotool could not press Ctrl+Z, Ctrl+S"
for _ in $(seq 50); do
  if [ -s "$doc" ]; then break; fi
  sleep 0.1
done
[ -s "$doc" ] || fail "Ctrl+S did not save $doc"

timeout 20 "$cli" dump "$doc" >"$work/dump.json" 2>"$work/dump.err" ||
  fail "pagora-cli could not read the saved file: $(cat "$work/dump.err")"
# The paragraphs' text, and whether every text item of the typed line is Unicode text.
LINE="$undone" "$python" - "$work/dump.json" <<'EOF' || fail "the saved document is not what was typed"
import json, os, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
paragraphs, text_items = [], []
for item in doc["items"]:
    if "pgifContinuesPara" not in item["Flags"]:
        paragraphs.append("")
    if item["Kind"] == "TPGTextItemInfo":
        paragraphs[-1] += item["Text"]
        text_items.append(item)
problems = []
if [p for p in paragraphs if p] != [os.environ["LINE"]]:
    problems.append("the text is not %r" % os.environ["LINE"])
if not all("pgifUnicode" in i["Flags"] for i in text_items if i["Text"]):
    problems.append("text saved in 8-bit items")
if not all(doc["textStyles"][i["StyleNo"]]["Unicode"] for i in text_items):
    problems.append("text in a style that is not Unicode")
if problems:
    print("saved paragraphs %r: %s" % (paragraphs, "; ".join(problems)), file=sys.stderr)
    sys.exit(1)
EOF

# Saved, so Ctrl+Q ends it at once and cleanly.
timeout 5 xdotool key ctrl+q || fail "xdotool could not press Ctrl+Q"
for _ in $(seq 100); do
  if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the editor did not quit on Ctrl+Q after saving"
status=0
wait "$program_pid" || status=$?
program_pid=''
[ "$status" -eq 0 ] || fail "the editor ended with status $status"
echo "ok: typed and copied '$line', undid its last character, saved, quit"
