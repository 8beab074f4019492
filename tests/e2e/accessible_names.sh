#!/usr/bin/env bash
# Accessible names as a screen reader reads them: the built program in a
# private X server, on a private session bus with an accessibility bus of its
# own (at-spi); its live tree is read through AT-SPI (pyatspi). Every name is
# printed; the group boxes, the file box and the two lists must carry their
# names without padding blanks, the untitled switches' group "Switches", and
# each list is labelled by its group.
#
# Usage: accessible_names.sh PROGRAM
set -euo pipefail
program=$1

source "$(dirname "$0")/session.sh"

work=$(mktemp -d)
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/tree.err" ] && sed 's/^/pyatspi: /' "$work/tree.err" >&2
  [ -s "$work/tree" ] && sed 's/^/tree: /' "$work/tree" >&2
  exit 1
}

# --- a private X server, home and runtime folder, and a private session bus,
# on which at-spi's launcher starts the accessibility bus as on a desktop; it
# is switched on as a screen reader switches it on. The launcher, its bus and
# the registry end with the session bus.
start_session
dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >/dev/null 2>&1 &
pids+=($!)
wait_until test -S "$work/bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
a11y_bus() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress; }
wait_until a11y_bus
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null

# --- start the editor, wait for its window, read its tree
(cd / && exec "$program") &
pids=($! "${pids[@]}")
wait_until xdotool search --onlyvisible --name '^Morvane HDR Editor$'

# The system's Python, which has pyatspi.
read_tree() {
  /usr/bin/python3 - <<'PY'
import sys
import pyatspi

apps = [app for app in pyatspi.Registry.getDesktop(0) if app is not None and app.name == "MorvaneHdrEdt"]
if not apps:
    sys.exit("the program is not on the accessibility bus")

def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)

for node in walk(apps[0]):
    if node.getRoleName() == "application":
        continue
    labels = [target.name for relation in node.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    print(f"{node.getRoleName()}|{node.name}|{','.join(labels)}")
PY
}
tree() { read_tree >"$work/tree" 2>"$work/tree.err" && grep -q '^combo box|' "$work/tree"; }
wait_until tree
echo "the accessible tree, role|name|labelled by:"
cat "$work/tree"

# expect ROLE NAME [LABEL]: a node of that role, name and label is in the tree
expect() { grep -qxF "$1|$2|${3:-}" "$work/tree" || fail "no $1 named \"$2\"${3:+ labelled \"$3\"}"; }
expect frame "Morvane HDR Editor"
for group in File Switches Buildings Spels "Object Bank" "Map Texture"; do expect panel "$group"; done
expect text File File
expect "combo box" "Object Bank" "Object Bank"
expect "combo box" "Map Texture" "Map Texture"
expect "check box" "Fog of War"
# no name or label starts or ends with a blank
if grep -E '\|( |[^|]* \|)|(^|,) | (,|$)' "$work/tree"; then fail "names padded with blanks"; fi
echo "accessible names passed"
