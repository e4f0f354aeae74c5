#!/usr/bin/env bash
# The editor in a real X server on a document with a table: a click into the first cell
# opens it for editing, the typed word goes into that cell, Tab moves on to the next cell
# and the next word goes there, Ctrl+Z takes that cell's last character back, and the file
# saved with Ctrl+S (read by pagora-cli dump) holds both words in their cells.
#
#   table_editing_test.sh EDITOR PAGORA_CLI
set -euo pipefail
editor=$1 cli=$2
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=editor
source "$here/x_session.sh"

export LC_ALL=C.UTF-8
doc="$work/prices.pgf"
# A line, then a table of two columns whose first cell is three lines tall, so that a click
# a little below the line lands in it whatever the fonts.
printf 'Prices\n' >"$work/start.txt"
printf 'key End\nkey Enter\ntable 2 2\ncell 0 0\ntype a\nkey Enter\ntype b\nkey Enter\ntype c\n' >"$work/make.script"
timeout 20 "$cli" edit "$work/start.txt" "$doc" --script "$work/make.script" 2>"$work/make.err" ||
  fail "pagora-cli could not make the document: $(cat "$work/make.err")"

start_x_server

ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb timeout 50 "$editor" "$doc" \
  >"$work/editor.out" 2>"$work/editor.err" &
program_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^prices\.pgf' | head -1) || true
[ -n "$wid" ] || fail "no window titled prices.pgf"
timeout 5 xdotool windowfocus --sync "$wid" || true
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT

# Into the first cell's second line, then a word; Tab; a word in the second cell; one undo.
timeout 5 xdotool mousemove --sync $((X + 40)) $((Y + 42)) click 1 || fail "xdotool could not click"
sleep 0.3
timeout 10 xdotool key End type --delay 40 'Apple' || fail "xdotool could not type"
timeout 10 xdotool key Tab type --delay 40 'Pears' || fail "xdotool could not type"
sleep 0.3
timeout 5 xdotool key ctrl+z sleep 0.3 key ctrl+s || fail "xdotool could not press Ctrl+Z, Ctrl+S"
for _ in $(seq 50); do
  if [ "$doc" -nt "$work/make.script" ] && [ -s "$doc" ]; then break; fi
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null || fail "the editor ended early"

timeout 20 "$cli" dump "$doc" >"$work/dump.json" 2>"$work/dump.err" ||
  fail "pagora-cli could not read the saved file: $(cat "$work/dump.err")"
"$python" - "$work/dump.json" <<'PY' || fail "the saved cells are not what was typed"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
tables = [i for i in doc["items"] if "Rows" in i]
if len(tables) != 1:
    sys.exit("expected one table, found %d" % len(tables))
def text(cell):
    return "|".join(i["Text"] for i in cell["Items"] if i["Kind"] == "TPGTextItemInfo")
cells = [[text(c) if c else None for c in row] for row in tables[0]["Rows"]]
expected = [["a|bApple|c", "Pear"], ["", ""]]
if cells != expected:
    sys.exit("cells %r, expected %r" % (cells, expected))
PY

timeout 5 xdotool key ctrl+q || fail "xdotool could not press Ctrl+Q"
for _ in $(seq 100); do
  if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null && fail "the editor did not quit on Ctrl+Q after saving"
program_pid=''
echo "ok: clicked into a cell, typed, moved on by Tab, undid, saved"
