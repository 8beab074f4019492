#!/usr/bin/env bash
# End to end: the built program in a private X server (Xvfb) with a home
# folder of its own and no D-Bus session bus, as under `ssh -X` or a bare
# window manager. The open dialog is shown and closed, the program ends,
# and then no D-Bus daemon may be left running (D-Bus's autolaunch would
# start one through dbus-launch) and nothing may have been written in the
# home or the runtime folder (autolaunch writes ~/.dbus/).
#
# Usage: no_session_bus.sh PROGRAM
# Exit status 77 (skipped) when dbus-launch is missing: then there is no
# autolaunch to stop, and nothing to show.
set -euo pipefail
program=$1

command -v dbus-launch >/dev/null || { echo "dbus-launch is missing: nothing to test"; exit 77; }

work=$(mktemp -d)
pid=""
xvfb=""
# Processes whose environment names our home: the program and whatever it
# started.
ours() {
  local entry
  for entry in /proc/[0-9]*; do
    grep -qzx "HOME=$work/home" "$entry/environ" 2>/dev/null && echo "${entry#/proc/}"
  done
  return 0
}
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  local left
  for left in $(ours); do kill "$left" 2>/dev/null || true; done
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_until COMMAND...: retries for up to 60 s
wait_until() {
  for _ in $(seq 600); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "timed out waiting for: $*"
}

# --- a private X server, and no session bus anywhere D-Bus looks for one
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
wait_until test -s "$work/display"
export DISPLAY=":$(cat "$work/display")"
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$HOME" "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

# --- start the editor, show the open dialog, close it
(cd / && exec "$program") &
pid=$!
wait_until xdotool search --onlyvisible --name '^Morvane HDR Editor$'
window=$(xdotool search --onlyvisible --name '^Morvane HDR Editor$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
source "$(dirname "$0")/window_input.sh"

click 52 64          # Open
wait_until another_window
sleep 0.5
xdotool key Escape
wait_until no_other_window

# --- end the program, then look at what is left
kill "$pid"
wait "$pid" || true
pid=""
left_over=$(ours)
[ -z "$left_over" ] || fail "left running: $(for p in $left_over; do tr '\0' ' ' <"/proc/$p/cmdline"; echo; done)"
written=$(find "$HOME" "$XDG_RUNTIME_DIR" -mindepth 1)
[ -z "$written" ] || fail "written: $written"
echo "no session bus: nothing started, nothing written"
