# Sourced after x_session.sh by the word processor's end-to-end tests: finding its windows by
# caption, saving through its save dialog and quitting it, with $program_pid its process.

# Waits for a visible window whose title matches $1 and focuses it; its id in $wid.
window_named() {
  wid=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" | head -1) || true
  [ -n "$wid" ] || fail "no window titled like '$1'"
  timeout 5 xdotool windowactivate --sync "$wid" 2>/dev/null || timeout 5 xdotool windowfocus --sync "$wid" || true
  sleep 0.3
}

# Saves through the save dialog (Qt's own on Xvfb, the file name field focused) as $1.
save_as() {
  timeout 5 xdotool key ctrl+s || fail "xdotool could not press Ctrl+S"
  window_named 'Save'
  timeout 10 xdotool type --delay 20 "$1" || fail "xdotool could not type the file name"
  timeout 5 xdotool key Return || fail "xdotool could not press Enter in the dialog"
  for _ in $(seq 100); do
    if [ -s "$1" ]; then break; fi
    sleep 0.1
  done
  [ -s "$1" ] || fail "the save dialog did not save $1"
  # The caption names the saved file; the window has the keyboard again.
  window_named "^$(basename "$1" | sed 's/\./\\./g') - Pagora"
}

# Ctrl+Q, then the program must end by itself with status 0.
quit_pagora() {
  timeout 5 xdotool key ctrl+q || fail "xdotool could not press Ctrl+Q"
  for _ in $(seq 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "pagora did not quit on Ctrl+Q"
  status=0
  wait "$program_pid" || status=$?
  program_pid=''
  [ "$status" -eq 0 ] || fail "pagora ended with status $status"
}
