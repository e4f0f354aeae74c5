#!/usr/bin/env bash
# Printing in the word processor in a real X server, on a machine without printers (PDF output
# stands in): File > Print Preview shows the read-me's first page, a white sheet with text on
# the preview's grey, and Escape closes it; File > Export to PDF writes the document through
# the save dialog, and the PDF (read by pdftotext when poppler-utils is there) holds the
# read-me's text and the page header "- 1 -". Every wait has a time limit.
#
#   app_print_test.sh PAGORA READMEPGF
# With PAGORA_E2E_SHOTS set to a folder, the preview's screenshot is left there as
# print-preview.xwd and print-preview.png.
set -euo pipefail
pagora=$1 readme=$2
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=app
source "$here/x_session.sh"

export LC_ALL=C.UTF-8
# A home of the test's own: no settings, recent files or recovery records of anyone else.
export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
# No printer of the machine's: the current printer is PDF output whatever is installed.
export CUPS_SERVER="$work/no-cups.sock"

start_x_server

source "$here/app_session.sh"

cp "$readme" "$work/readme.pgf"
# Leaks of the X session's libraries are not the program's (see viewer_test.sh).
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" "$work/readme.pgf" >"$work/app.out" 2>"$work/app.err" &
program_pid=$!
window_named '^readme\.pgf - Pagora'
main_wid=$wid
sleep 1  # the actions enable themselves when the program is idle

# Opens a File menu entry by its accelerator; $1 the key, $2 the title of the window it opens.
from_file_menu() {
  local found=''
  for _ in 1 2 3; do
    timeout 5 xdotool key alt+f || fail "xdotool could not press Alt+F"
    sleep 0.7
    timeout 5 xdotool key "$1" || fail "xdotool could not press $1"
    if timeout 15 xdotool search --sync --onlyvisible --name "$2" >/dev/null 2>&1; then found=yes; break; fi
    timeout 5 xdotool key Escape || true
  done
  [ -n "$found" ] || fail "File > ($1) opened no window titled like '$2'"
  window_named "$2"
}

# 1. The preview shows the first page: a large white sheet with text inside it. Dialogs are
# dumped as windows: the root window's dump shows them black under Xvfb.
from_file_menu r '^Print Preview$'
shown=''
for _ in $(seq 40); do
  xwd -id "$wid" -silent >"$work/preview.xwd"
  page_dark=0 page_box='' total=0
  eval "$("$python" "$here/screen_check.py" "$work/preview.xwd" 0 0 4000 4000 --png "$work/preview.png")"
  if [ -n "$page_box" ] && [ "$page_dark" -gt 300 ]; then
    read -r left top right bottom <<<"$page_box"
    # A sheet of paper: taller than wide, and a good part of the window.
    if [ $((bottom - top)) -gt 300 ] && [ $((bottom - top)) -gt $((right - left)) ]; then shown=yes; break; fi
  fi
  sleep 0.3
done
if [ -n "${PAGORA_E2E_SHOTS:-}" ]; then cp "$work/preview.xwd" "$work/preview.png" "$PAGORA_E2E_SHOTS/"; fi
[ -n "$shown" ] || fail "the preview shows no page with text (page '${page_box:-none}', $page_dark dark pixels in it)"

timeout 5 xdotool key Escape || fail "xdotool could not press Escape"
for _ in $(seq 50); do
  if ! xdotool search --onlyvisible --name '^Print Preview$' >/dev/null 2>&1; then break; fi
  sleep 0.1
done
xdotool search --onlyvisible --name '^Print Preview$' >/dev/null 2>&1 && fail "Escape did not close the preview"
window_named '^readme\.pgf - Pagora'

# 2. Export to PDF through the save dialog (Qt's own, its file name field focused).
from_file_menu d 'Export to PDF'
timeout 10 xdotool type --delay 20 "$work/readme.pdf" || fail "xdotool could not type the file name"
timeout 5 xdotool key Return || fail "xdotool could not press Enter in the dialog"
for _ in $(seq 100); do
  if [ -s "$work/readme.pdf" ] && ! xdotool search --onlyvisible --name 'Export to PDF' >/dev/null 2>&1; then break; fi
  sleep 0.1
done
[ -s "$work/readme.pdf" ] || fail "Export to PDF wrote no file"
head -c 5 "$work/readme.pdf" | grep -q '^%PDF-' || fail "readme.pdf is no PDF file"
window_named '^readme\.pgf - Pagora'

quit_pagora

if command -v pdftotext >/dev/null; then
  timeout 20 pdftotext -layout "$work/readme.pdf" "$work/readme.txt" || fail "pdftotext could not read readme.pdf"
  grep -q 'Welcome to Pagora' "$work/readme.txt" || fail "the PDF lacks the read-me's title: $(head -c 300 "$work/readme.txt")"
  # pdftotext may drop the narrow spaces of "- 1 -".
  grep -Eq -- '^ *- ?1 ?- *$' "$work/readme.txt" || fail "the PDF's first page lacks its header '- 1 -'"
  echo "ok: the preview showed a page with text and closed on Escape; Export to PDF wrote the document with its page header"
else
  echo "ok: the preview showed a page with text and closed on Escape; Export to PDF wrote a PDF (its text unchecked: no pdftotext)"
fi
