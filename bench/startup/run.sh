#!/usr/bin/env bash
# Start-up of the editor beside a bare Qt window of the same size, and beside
# that window showing one line of text (which loads fonts, as any window with
# a caption must), under a private Xvfb: the median time from start to the first painted frame, and
# the median peak memory, of each. Usage: bench/startup/run.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
cmake --build "$build" --target MorvaneHdrEdt firstframe BareWindow BareTextWindow >/dev/null

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
# an empty Wine prefix: the editor starts in its own folder
export WINEPREFIX="$work/prefix" XDG_RUNTIME_DIR="$work"
mkdir -m 700 -p "$WINEPREFIX"

runs=${RUNS:-30}
# median of a column of numbers
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# take turns, so that all three meet the same machine
for i in $(seq "$runs"); do
  for name in editor bare text; do
    case $name in
      editor) program="$build/qt/MorvaneHdrEdt" ;;
      bare) program="$build/bench/startup/BareWindow" ;;
      text) program="$build/bench/startup/BareTextWindow" ;;
    esac
    "$build/bench/startup/firstframe" "$program" >>"$work/$name"
  done
done

for name in editor bare text; do
  ms=$(awk '{ print $4 }' "$work/$name" | median)
  kb=$(awk '{ print $8 }' "$work/$name" | median)
  printf '%-7s first paint %6.1f ms (median of %d), peak memory %6d kB\n' "$name" "$ms" "$runs" "$kb"
  eval "${name}_ms=$ms ${name}_kb=$kb"
done
# ratio BASELINE: the editor's time and memory beside a baseline's
ratio() {
  local ms="${1}_ms" kb="${1}_kb"
  awk -v a="$editor_ms" -v b="${!ms}" -v ka="$editor_kb" -v kb="${!kb}" -v name="$1" \
    'BEGIN { printf "editor / %s: time %.2fx, memory %+.1f MB\n", name, a / b, (ka - kb) / 1024 }'
}
ratio bare
ratio text
