#!/usr/bin/env bash
# End to end for the Windows program: MorvaneHdrEdt.exe under Wine in a real
# X server (Xvfb), driven with real mouse and keyboard input (xdotool). A
# fresh Wine prefix holds the game's installation record; the program starts
# in the game's Levels folder, where the system's open dialog finds a header
# by its bare name; boxes are ticked and list entries picked by clicking at
# their places; Save is answered; the file's bytes are checked. Then a header
# in another folder is picked by its full path, and the next Open, from the
# keyboard, finds a bare name in that folder; a path of 300 characters typed
# into the dialog opens its file; Ctrl+Q ends the program.
#
# Usage: edit_file_wine.sh PROGRAM.exe FIXTURE (tests/support's fixture
# program, built for this machine)
set -euo pipefail
program=$(realpath "$1")
fixture=$2

source "$(dirname "$0")/session.sh"

work=$(mktemp -d)
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -d "$work/prefix" ] && wineserver -k 2>/dev/null
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/wine.log" ] && sed 's/^/wine: /' "$work/wine.log" >&2
  exit 1
}

# Wine can take seconds to show or take down a window.
wait_seconds=30

# --- a private X server, home and runtime folder
start_session

# --- a fresh Wine prefix whose installation record names the game's folder,
# written where a 32-bit installer writes it; drive Z: is the root folder
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
game="$work/game"
mkdir -p "$game/Levels" "$work/elsewhere"
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
wine reg add 'HKLM\Software\Skarvel\Morvane' /v InstallPath /t REG_SZ /d "$(windows_path "$game")" /f /reg:32 \
  >/dev/null 2>&1 || fail "cannot write the installation record"

# --- a level header in the Levels folder: bytes that differ from place to
# place, with known values in the twelve bytes the editor knows: spells
# 0x00040003 (no spell), buildings 0x00004000 (Boat House), map texture 255
# (shown as "1"), object bank 7 (shown as "1"), switches 0xFFFF
level="$game/Levels/level.hdr"
"$fixture" header "$level" 616 1 0x00040003 0x00004000 255 7 0xFFFF
cp "$level" "$work/original.hdr"

# --- two headers in another folder; "again" has every bit set
"$fixture" header "$work/elsewhere/other.hdr" 616 2
again="$work/elsewhere/again.hdr"
"$fixture" header "$again" 616 3 0xFFFFFFFF 0xFFFFFFFF 0x23 6 0xFFFF
cp "$again" "$work/again-original.hdr"

# --- start the editor from another folder and find its window
(cd / && exec wine "$program" 2>"$work/wine.log") &
pid=$!
main_window() { xdotool search --onlyvisible --pid "$pid" --name '^Morvane HDR Editor$' | head -n 1; }
shows_main_window() { [ -n "$(main_window)" ]; }
wait_until shows_main_window
window=$(main_window)
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$X top=$Y
[ "$WIDTH" = 522 ] && [ "$HEIGHT" = 371 ] || fail "the client area is ${WIDTH}x$HEIGHT, not 522x371"

source "$(dirname "$0")/window_input.sh"

# open_file NAME [KEYS]: Open (its button, or KEYS), type NAME into the
# system's dialog, Enter
open_file() {
  if [ $# -gt 1 ]; then xdotool key "$2"; else click 52 64; fi
  wait_until another_window
  sleep 0.5
  xdotool type --delay 10 "$1"
  xdotool key Return
  wait_until no_other_window
}

# save_file [KEYS]: Save (its button, or KEYS), then Enter on the box that
# follows; fails when none follows
save_file() {
  if [ $# -gt 0 ]; then xdotool key "$1"; else click 132 64; fi
  wait_until another_window
  sleep 0.5
  xdotool key Return
  wait_until no_other_window
}

# expect FILE ORIGINAL SPELLS BUILDINGS TEXTURE BANK SWITCHES: FILE is what a
# save of these fields makes of ORIGINAL
expect() {
  local expected="$work/expected.hdr"
  "$fixture" saved "$2" "$expected" "${@:3}"
  if ! cmp "$1" "$expected"; then
    echo "saved:    $(od -An -tx1 -j0 -N8 "$1") | $(od -An -tx1 -j96 -N4 "$1")" >&2
    echo "expected: $(od -An -tx1 -j0 -N8 "$expected") | $(od -An -tx1 -j96 -N4 "$expected")" >&2
    fail "$1 differs"
  fi
}

# --- the first Open starts in the Levels folder: a bare name without its
# extension finds level.hdr there
open_file level

# --- edit
click 199 40         # Blast: tick
click 23 200         # Hut: tick
click 23 136         # Fog of War: untick
pick 436 170 4 8     # Map Texture: "5" (the dropped list starts at the chosen "1")
pick 436 34 2 5      # Object Bank: "3" (code 4)

# --- Enter and Escape press no button, not even the focused one: Tab moves
# the focus from the file name box to Open, then to Save
click 90 34          # the file name box
xdotool key Tab Tab
for key in Return Escape; do
  xdotool key "$key"
  sleep 3            # a message box shows within this time under Wine
  no_other_window || fail "$key pressed a button"
done

# --- Save and answer "Saved!"
save_file
expect "$level" "$work/original.hdr" 0x00000004 0x00002002 5 4 0x0002

# --- a pick in another folder makes it the current one: the next Open finds
# "again" there (in the Levels folder it would name no file, and Save would
# then show nothing)
open_file "$(windows_path "$work/elsewhere/other")"
open_file again ctrl+o
save_file ctrl+s
# every spell, every building, both switches, map texture "Z", object bank "5"
expect "$again" "$work/again-original.hdr" 0x000BFFFC 0x0000A1F2 0x23 6 0x0003

# --- a full path of 300 characters typed without its extension: the system's
# dialogs keep paths in 260 characters, Wine's ends the program past them
long_folder="$work/$(printf 'f%.0s' {1..130})/$(printf 'g%.0s' {1..160})"
mkdir -p "$long_folder"
long="$long_folder/long.hdr"
cp "$level" "$long"
cp "$long" "$work/long-original.hdr"
long_typed=$(windows_path "${long%.hdr}")
[ ${#long_typed} -ge 300 ] || fail "the typed path has only ${#long_typed} characters"
open_file "$long_typed"
click 199 40         # Blast: untick
save_file ctrl+s
expect "$long" "$work/long-original.hdr" 0x00000000 0x00002002 5 4 0x0002

# --- Ctrl+Q ends the program
xdotool key ctrl+q
gone() { ! kill -0 "$pid" 2>/dev/null; }
wait_until gone
pid=""
echo "end-to-end edit under Wine passed"
