# Real mouse input into the editor's window, shared by the end-to-end
# scripts, which source it once they know the program's pid, its main window
# and the window's client area at left, top; wait_until comes from session.sh.

# click X Y: a left click at a place of the window's client area
click() {
  xdotool mousemove --sync $((left + $1)) $((top + $2)) click 1
  sleep 0.2
}

# the editor's top-level windows other than its main window
others() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$window" || true; }
another_window() { [ -n "$(others)" ]; }
no_other_window() { [ -z "$(others)" ]; }

# pick LIST_X LIST_Y ROW ROWS_SHOWN: drops a list down and clicks a row
pick() {
  click "$1" "$2"
  wait_until another_window
  local popup
  popup=$(others | tail -n 1)
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  xdotool mousemove --sync "$((X + WIDTH / 2))" "$((Y + HEIGHT * (2 * $3 + 1) / (2 * $4)))" click 1
  wait_until no_other_window
}
