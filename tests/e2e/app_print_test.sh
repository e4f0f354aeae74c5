#!/usr/bin/env bash
# Printing in the word processor in a real X server, on a machine without printers (PDF output
# stands in): File > Print Preview shows the read-me's first page, a white sheet with text on
# the preview's grey, and Escape closes it; File > Export to PDF proposes the document's own
# name in its folder and writes the document there (the PDF, read by pdftotext when
# poppler-utils is there, holds the read-me's text and the page header "- 1 -"); exported
# again over that file, it replaces it whole and leaves no temporary file; and the export of
# a long document, stopped in its progress window, leaves no file at all. Every wait has a
# time limit.
#
#   app_print_test.sh PAGORA READMEPGF PAGORA_CLI
# With PAGORA_E2E_SHOTS set to a folder, the preview's screenshot is left there as
# print-preview.xwd and print-preview.png, the export dialog's as export-dialog.png and the
# progress window's as export-progress.png.
set -euo pipefail
pagora=$1 readme=$2 cli=$3
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=app
source "$here/x_session.sh"

use_own_home
# No printer of the machine's: the current printer is PDF output whatever is installed.
export CUPS_SERVER="$work/no-cups.sock"

start_x_server
# A window manager gives the progress window the keyboard when it is activated, as a desktop does.
start_window_manager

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

# A window's picture as a PNG for a person to look at, when screenshots are asked for.
keep_shot() {
  [ -n "${PAGORA_E2E_SHOTS:-}" ] || return 0
  xwd -id "$1" -silent >"$work/shot.xwd" && "$python" "$here/screen_check.py" "$work/shot.xwd" 0 0 4000 4000 \
    --png "$PAGORA_E2E_SHOTS/$2" >/dev/null || true
}

# Waits until $1 exists and no window is titled 'Export to PDF' any more.
wait_for_export() {
  for _ in $(seq 200); do
    if [ -s "$1" ] && ! xdotool search --onlyvisible --name 'Export to PDF' >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# 2. Export to PDF: the dialog (Qt's own) proposes readme.pdf beside the document, so Enter
# alone writes it there.
from_file_menu d 'Export to PDF'
keep_shot "$wid" export-dialog.png
timeout 5 xdotool key Return || fail "xdotool could not press Enter in the dialog"
wait_for_export "$work/readme.pdf" || fail "Export to PDF wrote no file where it proposed: $(ls "$work")"
head -c 5 "$work/readme.pdf" | grep -q '^%PDF-' || fail "readme.pdf is no PDF file"
window_named '^readme\.pgf - Pagora'

# 3. Again over that file: after the dialog's question it is replaced whole (a new file
# renamed over it, so another inode), and nothing else is left beside it.
inode=$(stat -c %i "$work/readme.pdf")
from_file_menu d 'Export to PDF'
timeout 5 xdotool key Return || fail "xdotool could not press Enter in the dialog"
# The question whether to replace the file opens over the dialog, with the keyboard.
for _ in $(seq 100); do
  if [ "$(xdotool search --onlyvisible --name '^Export to PDF$' 2>/dev/null | wc -l)" -ge 2 ]; then break; fi
  sleep 0.1
done
sleep 0.3
timeout 5 xdotool key y || fail "xdotool could not answer the dialog's question"
for _ in $(seq 200); do
  if [ "$(stat -c %i "$work/readme.pdf")" != "$inode" ]; then break; fi
  sleep 0.1
done
[ "$(stat -c %i "$work/readme.pdf")" != "$inode" ] || fail "the second export did not replace readme.pdf"
wait_for_export "$work/readme.pdf" || fail "the second export did not end"
head -c 5 "$work/readme.pdf" | grep -q '^%PDF-' || fail "the replaced readme.pdf is no PDF file"
left=$(cd "$work" && ls -A | grep '^readme\.pdf.' || true)
[ -z "$left" ] || fail "the export left files beside readme.pdf: $left"
window_named '^readme\.pgf - Pagora'

quit_pagora

if command -v pdftotext >/dev/null; then
  timeout 20 pdftotext -layout "$work/readme.pdf" "$work/readme.txt" || fail "pdftotext could not read readme.pdf"
  grep -q 'Welcome to Pagora' "$work/readme.txt" || fail "the PDF lacks the read-me's title: $(head -c 300 "$work/readme.txt")"
  # pdftotext may drop the narrow spaces of "- 1 -".
  grep -Eq -- '^ *- ?1 ?- *$' "$work/readme.txt" || fail "the PDF's first page lacks its header '- 1 -'"
  text_checked="with its page header"
else
  text_checked="(its text unchecked: no pdftotext)"
fi

# 4. A long document (some 600 pages): its export shows page N of M, and Escape there stops
# it with no file made and none left behind.
"$python" - "$work/long.txt" <<'PY'
import sys
words = "paragraph page export long document progress the of and to".split()
with open(sys.argv[1], "w") as f:
    for i in range(30000):
        f.write(" ".join(words[(i * 7 + k) % len(words)] for k in range(12)) + "\n")
PY
"$cli" convert "$work/long.txt" "$work/long.pgf" >/dev/null || fail "pagora-cli could not make the long document"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" "$work/long.pgf" >"$work/app.out" 2>"$work/app.err" &
program_pid=$!
window_named '^long\.pgf - Pagora'
sleep 1
from_file_menu d 'Export to PDF'
save_dialog=$wid
timeout 5 xdotool key Return || fail "xdotool could not press Enter in the dialog"
progress=''
for _ in $(seq 600); do
  # Another window of that title than the save dialog is the progress.
  progress=$(xdotool search --onlyvisible --name '^Export to PDF$' 2>/dev/null | grep -vx "$save_dialog" | head -1) || true
  if [ -n "$progress" ] || [ -e "$work/long.pdf" ]; then break; fi
  sleep 0.1
done
[ -n "$progress" ] || fail "no progress window showed while the long document was written"
sleep 0.5  # painted, and past its first pages
keep_shot "$progress" export-progress.png
timeout 5 xdotool windowactivate --sync "$progress" 2>/dev/null || true
timeout 5 xdotool key Escape || fail "xdotool could not press Escape in the progress window"
for _ in $(seq 100); do
  if ! xdotool search --onlyvisible --name '^Export to PDF$' >/dev/null 2>&1; then break; fi
  sleep 0.1
done
xdotool search --onlyvisible --name '^Export to PDF$' >/dev/null 2>&1 && fail "Escape did not stop the export"
# The pages drawn so far are thrown away as the job ends, a moment after the window closes.
left=''
for _ in $(seq 100); do
  left=$(cd "$work" && ls -A | grep '^long\.pdf' || true)
  if [ -z "$left" ]; then break; fi
  sleep 0.1
done
[ -z "$left" ] || fail "the stopped export left files: $left"
window_named '^long\.pgf - Pagora'
quit_pagora

echo "ok: the preview showed a page with text and closed on Escape; Export to PDF proposed the document's" \
  "name, wrote it $text_checked and replaced it whole; a stopped export left nothing"
