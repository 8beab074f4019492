#!/usr/bin/env bash
# End to end: the built program in a real X server (Xvfb), driven with real
# mouse and keyboard input (xdotool). It starts in the game's Levels folder
# found through a small Wine prefix, opens a header file elsewhere through
# the open dialog, ticks boxes and picks list entries by clicking at their
# places, saves with Ctrl+S, and the file's bytes are checked; Ctrl+Q ends
# the program.
#
# Usage: edit_file.sh PROGRAM FIXTURE (tests/support's fixture program)
set -euo pipefail
program=$1
fixture=$2

source "$(dirname "$0")/session.sh"

work=$(mktemp -d)
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# --- a private X server, home and runtime folder
start_session

# --- a Wine prefix whose installation record names C:\Games\Morvane
export WINEPREFIX="$work/prefix"
"$fixture" prefix "$WINEPREFIX" 'C:\Games\Morvane'
levels="$WINEPREFIX/drive_c/Games/Morvane/Levels"
mkdir -p "$levels"

# --- a level header elsewhere: bytes that differ from place to place, with
# known values in the twelve bytes the editor knows: spells 0x00040003 (no
# spell), buildings 0x00004000 (Boat House), map texture 255 (shown as "1"),
# object bank 7 (shown as "1"), switches 0xFFFF
mkdir "$work/elsewhere"
level="$work/elsewhere/level.hdr"
"$fixture" header "$level" 616 1 0x00040003 0x00004000 255 7 0xFFFF
cp "$level" "$work/original.hdr"

# --- start the editor and find its window
start_program "$program"

cwd() { readlink "/proc/$pid/cwd"; }
[ "$(cwd)" = "$levels" ] || fail "started in $(cwd), not in the Levels folder"

source "$(dirname "$0")/window_input.sh"

# --- Open: type the name without its extension into the dialog
click 52 64          # Open
wait_until another_window
sleep 0.5
xdotool type --delay 10 "$work/elsewhere/level"
xdotool key Return
wait_until no_other_window
[ "$(cwd)" = "$work/elsewhere" ] || fail "after the pick the current folder is $(cwd)"

# --- edit
click 199 40         # Blast: tick
click 23 200         # Hut: tick
click 23 136         # Fog of War: untick
pick 436 170 5 8     # Map Texture: "5"
pick 436 34 2 5      # Object Bank: "3" (code 4)

# --- Save from the keyboard and answer "Saved!"
xdotool key ctrl+s
wait_until another_window
sleep 0.3
xdotool key Return
wait_until no_other_window

# --- the file: the twelve bytes as edited, every other byte as it was
expected="$work/expected.hdr"
"$fixture" saved "$work/original.hdr" "$expected" 0x00000004 0x00002002 5 4 0x0002
if ! cmp "$level" "$expected"; then
  echo "saved:    $(od -An -tx1 -j0 -N8 "$level") | $(od -An -tx1 -j96 -N4 "$level")" >&2
  echo "expected: $(od -An -tx1 -j0 -N8 "$expected") | $(od -An -tx1 -j96 -N4 "$expected")" >&2
  fail "the saved file differs"
fi

# --- Ctrl+Q ends the program; with no window manager here to give the
# window the focus back after the box, a click on its bare background does
click 450 340
xdotool key ctrl+q
gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until gone
pid=""
echo "end-to-end edit passed"
