# A private X server for scripts that need a display, sourced by them:
#   source tools/lib/private-xvfb.sh
#   start_private_xvfb "$work" [1280x1024x24]
#   ... (end with stop_private_xvfb, in the script's exit trap)
# It listens on no network port, takes a free display number and keeps its
# warnings to itself. It never resets: by default a server resets when its
# last client leaves, and a client connecting meanwhile (the editor, just as
# the accessibility bus's launcher leaves) is turned away.

# start_private_xvfb FOLDER [SCREEN]: starts the server, waits until it takes
# clients (at most 10 s) and exports DISPLAY; FOLDER is the script's scratch
# folder, where the display number is passed. Fails when no server comes up.
start_private_xvfb() {
  local folder=$1 screen=${2:-1024x768x24} _
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$folder/display" 2>/dev/null &
  private_xvfb_pid=$!
  for _ in $(seq 200); do
    [ -s "$folder/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$folder/display" ]; then
    echo "cannot start Xvfb" >&2
    return 1
  fi
  export DISPLAY=":$(cat "$folder/display")"
}

# stop_private_xvfb: ends the server, if one was started.
stop_private_xvfb() {
  [ -z "${private_xvfb_pid:-}" ] || kill "$private_xvfb_pid" 2>/dev/null || true
}
