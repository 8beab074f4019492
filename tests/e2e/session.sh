# What the end-to-end scripts of the window need before they start it,
# sourced at their top: waiting for a condition, a private X server with a
# home and a runtime folder of their own, and the program started from the
# root folder with its window found. The scripts define fail and their
# scratch folder $work.
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/lib/private-xvfb.sh"

# wait_until COMMAND...: retries every 0.1 s for up to $wait_seconds
# (15 unless the script says otherwise)
wait_until() {
  local _
  for _ in $(seq $((${wait_seconds:-15} * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $*"
}

# start_session: the X server, and HOME and XDG_RUNTIME_DIR below $work
start_session() {
  start_private_xvfb "$work" || fail "no X server"
  export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
  mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
}

# start_program PROGRAM: starts it in the background from the root folder
# (so that where it starts is its own doing), sets pid, waits for its main
# window, sets window to it and left and top to its place on the screen.
start_program() {
  (cd / && exec "$1") &
  pid=$!
  wait_until xdotool search --onlyvisible --name '^Morvane HDR Editor$'
  window=$(xdotool search --onlyvisible --name '^Morvane HDR Editor$' | head -n 1)
  eval "$(xdotool getwindowgeometry --shell "$window")"
  left=$X top=$Y
}
