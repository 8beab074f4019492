#!/usr/bin/env bash
# Start-up of the editor with no WINEPREFIX in each start-up home of
# tests/support/StartupHomes.h (an empty home, a player's, the hostile ones),
# under a private Xvfb: the median time from start to the first painted frame
# and the median peak memory, and their difference to the empty home. Given
# several programs (a baseline build's beside this one's), they take turns in
# each home, so that all meet the same machine.
# Usage: bench/startup/homes.sh [build folder, default build] [program...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-test/linux}
shift || true
cmake --build "$build" --target MorvaneHdrEdt firstframe fixture >/dev/null
programs=()
for program in "${@:-$build/qt/MorvaneHdrEdt}"; do programs+=("$(realpath "$program")"); done

work=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
while [ ! -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=":$(cat "$work/display")" XDG_RUNTIME_DIR="$work"

runs=${RUNS:-5}
# median of a column of numbers
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

mapfile -t homes < <("$build/tests/support/fixture" homes)
for h in "${!homes[@]}"; do
  # each run of each program in the home, its result in $work/<home>-<program>
  "$build/tests/support/fixture" with-home $((h + 1)) bash -c '
    work=$1 h=$2 runs=$3 firstframe=$4
    shift 4
    for _ in $(seq "$runs"); do
      p=0
      for program in "$@"; do
        (cd / && "$firstframe" "$program") >>"$work/$h-$p" || echo "no paint" >>"$work/$h-$p"
        p=$((p + 1))
      done
    done' _ "$work" "$h" "$runs" "$PWD/$build/bench/startup/firstframe" "${programs[@]}"
done

printf '%-64s %-8s %12s %12s %10s\n' home program "first paint" "peak memory" "vs empty"
for p in "${!programs[@]}"; do
  for h in "${!homes[@]}"; do
    if ! grep -q '^first' "$work/$h-$p"; then
      printf '%-64s %-8s %12s\n' "${homes[$h]}" "#$((p + 1))" "no paint in $runs runs"
      continue
    fi
    ms=$(awk '$1 == "first" { print $4 }' "$work/$h-$p" | median)
    kb=$(awk '$1 == "first" { print $8 }' "$work/$h-$p" | median)
    [ "$h" -eq 0 ] && empty_kb=$kb
    printf '%-64s %-8s %9.0f ms %9.1f MB %+7.1f MB\n' "${homes[$h]}" "#$((p + 1))" "$ms" \
      "$(awk -v kb="$kb" 'BEGIN { print kb / 1024 }')" "$(awk -v a="$kb" -v b="$empty_kb" 'BEGIN { print (a - b) / 1024 }')"
  done
done
for p in "${!programs[@]}"; do echo "#$((p + 1)): ${programs[$p]}"; done
