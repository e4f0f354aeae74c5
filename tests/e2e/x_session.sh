# Sourced by the end-to-end tests: a work folder, an X server of the test's own, and the
# clean-up that ends the program under test ($program_pid, with $kill_signal) and the server
# whatever happens. fail shows the program's error output, $work/$program_name.err.
work=$(mktemp -d)
xvfb_pid='' program_pid=''
kill_signal=${kill_signal:-TERM}
program_name=${program_name:-program}

cleanup() {
  if [ -n "$program_pid" ]; then kill -"$kill_signal" "$program_pid" 2>/dev/null || true; fi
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
