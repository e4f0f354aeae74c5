#!/usr/bin/env bash
# The word processor and RTF in a real X server: an RTF file with a table and a bold word,
# named on the command line, opens and shows (a screenshot is checked for its text and its
# grid); then RTF that another program put on the X clipboard (as text/rtf only, by xclip)
# is pasted into a new document, which is saved through the dialog, and the saved PGF (read
# by pagora-cli dump) keeps the bold word bold and the two paragraphs two. Every wait has a
# time limit, so a broken program fails the test instead of hanging it.
#
#   app_rtf_test.sh PAGORA PAGORA_CLI
# With PAGORA_E2E_SHOTS set to a folder, the screenshot is left there as rtf-table.xwd.
set -euo pipefail
pagora=$1 cli=$2
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
program_name=app
source "$here/x_session.sh"

use_own_home

start_x_server

source "$here/app_session.sh"

# 1. An RTF file with a bold word and a table, opened from the command line.
cat >"$work/table.rtf" <<'EOF'
{\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}
\f0\fs32 Before the {\b bold} table\par
\trowd\trgaph100\clbrdrt\brdrs\clbrdrl\brdrs\clbrdrb\brdrs\clbrdrr\brdrs\cellx3000\clbrdrt\brdrs\clbrdrl\brdrs\clbrdrb\brdrs\clbrdrr\brdrs\cellx6000
\intbl First cell\cell Second cell\cell\row
After the table\par
}
EOF
# Leaks of the X session's libraries are not the program's (see viewer_test.sh).
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" "$work/table.rtf" >"$work/app.out" 2>"$work/app.err" &
program_pid=$!
window_named '^table\.rtf - Pagora'

# Shown: three lines of text and the table's grid make many dark pixels, spread over the
# height of three lines at least (the caret alone is a thin line).
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT
shown=''
for _ in $(seq 40); do
  xwd -root -silent >"$work/screen.xwd"
  dark=0 box=''
  eval "$("$python" "$here/screen_check.py" "$work/screen.xwd" "$X" "$Y" "$WIDTH" "$HEIGHT")"
  if [ "$dark" -gt 600 ] && [ -n "$box" ]; then
    read -r _ top _ bottom <<<"$box"
    if [ $((bottom - top)) -gt 60 ]; then shown=yes; break; fi
  fi
  sleep 0.3
done
if [ -n "${PAGORA_E2E_SHOTS:-}" ]; then cp "$work/screen.xwd" "$PAGORA_E2E_SHOTS/rtf-table.xwd"; fi
[ -n "$shown" ] || fail "the RTF document does not show ($dark dark pixels in '${box:-nothing}')"

# 2. RTF from another program's clipboard, pasted into a new document.
timeout 5 xdotool key ctrl+n || fail "xdotool could not press Ctrl+N"
window_named '^Untitled'
printf '%s' '{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Plain {\b bold}\par Second paragraph\par}' >"$work/paste.rtf"
# In the foreground (-quiet) so that it can be ended; it serves the selection until then.
xclip -quiet -selection clipboard -t text/rtf -i "$work/paste.rtf" >/dev/null 2>&1 &
xclip_pid=$!
for _ in $(seq 50); do
  if xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'text/rtf'; then break; fi
  sleep 0.1
done
xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -qx 'text/rtf' || fail "xclip did not offer text/rtf"
timeout 5 xdotool key ctrl+v || fail "xdotool could not press Ctrl+V"
sleep 0.5
kill "$xclip_pid" 2>/dev/null || true

save_as "$work/pasted.pgf"

# 3. Copied, the document goes to other programs as RTF too.
timeout 5 xdotool key ctrl+a ctrl+c || fail "xdotool could not press Ctrl+A Ctrl+C"
copied=''
for _ in $(seq 50); do
  copied=$(timeout 5 xclip -selection clipboard -t text/rtf -o 2>/dev/null || true)
  case "$copied" in *'{\rtf1'*bold*) break ;; esac
  sleep 0.1
done
case "$copied" in *'{\rtf1'*'\b'*bold*'Second paragraph'*) ;; *) fail "the copy offered no RTF with the bold word: '${copied:0:200}'" ;; esac

quit_pagora

timeout 20 "$cli" dump "$work/pasted.pgf" >"$work/dump.json" 2>"$work/dump.err" ||
  fail "pagora-cli could not read pasted.pgf: $(cat "$work/dump.err")"
"$python" - "$work/dump.json" <<'EOF' || fail "the pasted RTF was not kept"
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
paragraphs, bold = [], []
for item in doc["items"]:
    if not paragraphs or "pgifContinuesPara" not in item.get("Flags", []):
        paragraphs.append("")
    if item["Kind"] != "TPGTextItemInfo":
        continue
    paragraphs[-1] += item["Text"]
    if "fsBold" in doc["textStyles"][item["StyleNo"]]["Style"]:
        bold += item["Text"].split()
paragraphs = [p.strip() for p in paragraphs]
if paragraphs != ["Plain bold", "Second paragraph"] or bold != ["bold"]:
    print("saved paragraphs %r with bold %r" % (paragraphs, bold), file=sys.stderr)
    sys.exit(1)
EOF
echo "ok: an RTF file with a table showed; RTF from the X clipboard pasted with its bold word and paragraphs, and copied back out as RTF"
