#!/usr/bin/env bash
# The word processor in a real X server, with a fresh home: it opens its read-me; a new
# document gets two sentences, the last word made bold, is saved through the save dialog and
# the program quits, and the saved PGF (read by pagora-cli dump) has that word bold and the rest
# not. Then work that was never saved survives kill -9: the next start asks about it, Enter
# recovers it, and saving it through the dialog keeps the text and ends the recovery record.
# Every wait has a time limit, so a broken program fails the test instead of hanging it.
#
#   app_recovery_test.sh PAGORA PAGORA_CLI
set -euo pipefail
pagora=$1 cli=$2
python=${PYTHON:-python3}
here=$(cd "$(dirname "$0")" && pwd)
kill_signal=KILL
program_name=app
source "$here/x_session.sh"

use_own_home
records="$XDG_STATE_HOME/pagora/recovery"
# Short, so the test need not wait the minute a user's work waits.
export PAGORA_RECOVERY_INTERVAL_MS=300

start_x_server

start_pagora() {
  # Leaks of the X session's libraries are not the program's (see viewer_test.sh). No timeout
  # wrapper: kill -9 must reach the program itself; cleanup ends it whatever happens. The
  # arguments are the program's (a file to open).
  ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=xcb "$pagora" "$@" >>"$work/app.out" 2>>"$work/app.err" &
  program_pid=$!
}

# Waits for a recovery record written after what was just typed, so that it holds all of
# it, then kills the program as a crash would ($1 says what was typed).
kill_once_recorded() {
  sleep 0.1
  touch "$work/typed"
  written=''
  for _ in $(seq 50); do
    written=$(find "$records" -name '*.pgrecovery' -newer "$work/typed" 2>/dev/null | head -1)
    if [ -n "$written" ]; then break; fi
    sleep 0.1
  done
  [ -n "$written" ] || fail "no recovery record in $records after $1"
  kill -9 "$program_pid"
  wait "$program_pid" 2>/dev/null || true
  program_pid=''
}

source "$here/app_session.sh"

# Checks a saved document: its text, and which words are bold ($3, space-separated).
check_saved() {
  timeout 20 "$cli" dump "$1" >"$work/dump.json" 2>"$work/dump.err" ||
    fail "pagora-cli could not read $1: $(cat "$work/dump.err")"
  TEXT="$2" BOLD="$3" "$python" - "$work/dump.json" <<'EOF' || fail "$1 is not what was typed"
import json, os, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
text, bold = "", []
for item in doc["items"]:
    if item["Kind"] != "TPGTextItemInfo":
        continue
    text += item["Text"]
    if "fsBold" in doc["textStyles"][item["StyleNo"]]["Style"]:
        bold += item["Text"].split()
if text != os.environ["TEXT"] or bold != os.environ["BOLD"].split():
    print("saved %r with bold %r" % (text, bold), file=sys.stderr)
    sys.exit(1)
EOF
}

# 1. Type, make the last word bold, save through the dialog, quit.
start_pagora
window_named '^readme\.pgf'
timeout 5 xdotool key ctrl+n || fail "xdotool could not press Ctrl+N"
window_named '^Untitled'
sentences='Pagora keeps the work. Nothing is lost'
timeout 15 xdotool type --delay 30 "$sentences" || fail "xdotool could not type"
timeout 5 xdotool key shift+ctrl+Left sleep 0.2 key ctrl+b || fail "xdotool could not select and embolden"
save_as "$work/first.pgf"
quit_pagora
check_saved "$work/first.pgf" "$sentences" "lost"

# 2. Unsaved work, written aside on the short interval, then the process is killed.
start_pagora
window_named '^readme\.pgf'
timeout 5 xdotool key ctrl+n || fail "xdotool could not press Ctrl+N"
window_named '^Untitled'
unsaved='Work nobody saved'
timeout 15 xdotool type --delay 30 "$unsaved" || fail "xdotool could not type"
kill_once_recorded "typing"

# 3. The next start asks; Enter recovers into the editor, which saves it through the dialog.
start_pagora
window_named '^Pagora$'
timeout 5 xdotool key Return || fail "xdotool could not press Enter at the question"
window_named '^Untitled\.pgf\*? \(\*\)'
save_as "$work/recovered.pgf"
check_saved "$work/recovered.pgf" "$unsaved" ""
compgen -G "$records/*.pgrecovery" >/dev/null && fail "the record stayed after the recovered work was saved"
quit_pagora

# 4. A saved document, changed and killed, started again with its file on the command line:
# recovering it opens the very file asked for, so nothing is reported as left unopened.
start_pagora "$work/first.pgf"
window_named '^first\.pgf - Pagora'
timeout 5 xdotool key ctrl+End || fail "xdotool could not press Ctrl+End"
timeout 15 xdotool type --delay 30 " again" || fail "xdotool could not type"
kill_once_recorded "changing first.pgf"
start_pagora "$work/first.pgf"
window_named '^Pagora$'
timeout 5 xdotool key Return || fail "xdotool could not press Enter at the question"
window_named '^first\.pgf\* - Pagora'
sleep 1
if xdotool search --onlyvisible --name '^Pagora$' >/dev/null 2>&1; then
  fail "recovering first.pgf, started with first.pgf, reported a file as not opened"
fi
timeout 5 xdotool key ctrl+s || fail "xdotool could not press Ctrl+S"
for _ in $(seq 50); do
  if ! compgen -G "$records/*.pgrecovery" >/dev/null; then break; fi
  sleep 0.1
done
check_saved "$work/first.pgf" "$sentences again" "lost again"  # typed on in the bold word
quit_pagora
echo "ok: saved bold text through the dialog, recovered unsaved work after kill -9, also of the file named at start"
