# Sourced by the end-to-end tests: a work folder, an X server of the test's own (with a
# window manager for the tests that ask for one), and the clean-up that ends the program
# under test ($program_pid, with $kill_signal), the window manager and the server whatever
# happens. fail shows the program's error output, $work/$program_name.err.
work=$(mktemp -d)
xvfb_pid='' wm_pid='' program_pid=''
kill_signal=${kill_signal:-TERM}
program_name=${program_name:-program}

cleanup() {
  if [ -n "$program_pid" ]; then kill -"$kill_signal" "$program_pid" 2>/dev/null || true; fi
  if [ -n "$wm_pid" ]; then kill "$wm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/$program_name.err" ]; then sed "s/^/$program_name: /" "$work/$program_name.err" >&2; fi
  exit 1
}

# A server on a free display, which writes the number there once it takes clients; exports
# DISPLAY.
start_x_server() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    if grep -q '^[0-9]' "$work/display"; then break; fi
    sleep 0.1
  done
  grep -q '^[0-9]' "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -1 "$work/display")"
  export DISPLAY
}

# Openbox on the server started above, as a desktop has a window manager: windows are
# framed, focused and raised by it, and it takes the keys it binds. Returns once it manages
# the screen (it names itself on the root window).
start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then return 0; fi
    sleep 0.1
  done
  fail "openbox did not start: $(cat "$work/openbox.log")"
}

# A home of the test's own, in English: no settings, recent files or recovery records of
# anyone else.
use_own_home() {
  export LC_ALL=C.UTF-8
  export HOME="$work/home" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
  mkdir -p "$HOME" "$XDG_STATE_HOME" "$XDG_CONFIG_HOME"
}
