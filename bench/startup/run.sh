#!/usr/bin/env bash
# Start-up of the editor beside a bare Qt window of the same size, and beside
# that window showing one line of text (which loads fonts, as any window with
# a caption must), under a private Xvfb: the median time from start to the first painted frame, and
# the median peak memory, of each. Usage: bench/startup/run.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-test/linux}
cmake --build "$build" --target MorvaneHdrEdt firstframe BareWindow BareTextWindow >/dev/null

source tools/lib/private-xvfb.sh
source tools/lib/stats.sh

work=$(mktemp -d)
trap 'stop_private_xvfb; rm -rf "$work"' EXIT
start_private_xvfb "$work" 1280x1024x24
# an empty Wine prefix: the editor starts in its own folder
export WINEPREFIX="$work/prefix" XDG_RUNTIME_DIR="$work"
mkdir -m 700 -p "$WINEPREFIX"

runs=${RUNS:-30}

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

report "$work"
