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

source "$(dirname "$0")/session.sh"
wait_seconds=60

work=$(mktemp -d)
pid=""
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
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  local left
  for left in $(ours); do kill "$left" 2>/dev/null || true; done
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# --- a private X server, and no session bus anywhere D-Bus looks for one
start_session
unset DBUS_SESSION_BUS_ADDRESS

# --- start the editor, show the open dialog, close it
start_program "$program"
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
