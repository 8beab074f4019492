#!/usr/bin/env bash
# Start-up of the Windows program under Wine beside a bare Win32 window of the
# same size under Wine, beside that window showing one line of text, beside
# it holding one check box, and beside that window with the editor's manifest
# (its check box one of the common controls 6, as the editor's controls are),
# taking turns in one run on a private Xvfb and a fresh Wine prefix: the
# median time from start to the first painted frame, and the median peak
# memory, of each; the editor's time over each check box's, round by round
# (their median and middle half: a busy machine slows both of a round alike),
# and the same for the processor time each had used by its first paint,
# which a busy machine disturbs less; then the size of MorvaneHdrEdt.exe.
# RUNS sets the number of rounds (30). The clock is bench/startup's
# firstframe, from a Linux build.
# Usage: bench/startup-wine/run.sh [Windows build folder, default build-windows]
#                                  [Linux build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
winbuild=${1:-build-test/windows}
linbuild=${2:-build-test/linux}
# the baselines are built with the benchmarks
if [ -f "$winbuild/CMakeCache.txt" ]; then
  cmake "$winbuild" -DMHE_BENCH=ON >/dev/null
else
  cmake -S . -B "$winbuild" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
    -DMHE_BENCH=ON >/dev/null
fi
cmake --build "$winbuild" --target MorvaneHdrEdt BareWin32Window BareTextWin32Window BareCheckBoxWin32Window \
  BareCheckBox6Win32Window >/dev/null
cmake --build "$linbuild" --target firstframe >/dev/null
editor="$PWD/$winbuild/win32/MorvaneHdrEdt.exe"
bare="$PWD/$winbuild/bench/startup-wine/BareWin32Window.exe"
text="$PWD/$winbuild/bench/startup-wine/BareTextWin32Window.exe"
checkbox="$PWD/$winbuild/bench/startup-wine/BareCheckBoxWin32Window.exe"
checkbox6="$PWD/$winbuild/bench/startup-wine/BareCheckBox6Win32Window.exe"
firstframe="$PWD/$linbuild/bench/startup/firstframe"

source tools/lib/private-xvfb.sh
source tools/lib/stats.sh

work=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_private_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
start_private_xvfb "$work" 1280x1024x24
# a fresh prefix with no installation record: the editor starts in its own
# folder; its server stays up between runs, as it does on a desktop
export WINEPREFIX="$work/prefix" WINEDEBUG=-all XDG_RUNTIME_DIR="$work"
mkdir "$WINEPREFIX"
wineserver -p
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1

runs=${RUNS:-30}

# one start of each first, unmeasured, so that all meet a warm cache; then
# take turns, so that all meet the same machine
for i in $(seq 0 "$runs"); do
  for name in editor bare text checkbox checkbox6; do
    # Wine at times ends a program before its first paint: that start is not
    # counted
    "$firstframe" wine "${!name}" >"$work/$name.round" || echo "$name: a start that did not paint is left out" >&2
    [ "$i" -eq 0 ] || cat "$work/$name.round" >>"$work/$name"
  done
  # the editor beside each check box within one round, which both met with
  # the machine equally busy; a line of firstframe: the time to the first
  # paint is its 4th field, the processor time its 12th
  if [ "$i" -gt 0 ] && [ -s "$work/editor.round" ]; then
    for box in checkbox checkbox6; do
      [ -s "$work/$box.round" ] || continue
      paste "$work/editor.round" "$work/$box.round" | awk '{ print $4 / $17, $12 / $25 }' >>"$work/$box-ratios"
    done
  fi
done

report "$work"
summarize checkbox "$work/checkbox"
ratio "one check box" "$editor_ms" "$editor_kb" "$checkbox_ms" "$checkbox_kb"
summarize checkbox6 "$work/checkbox6"
ratio "one check box of the common controls 6" "$editor_ms" "$editor_kb" "$checkbox6_ms" "$checkbox6_kb"
# round_by_round BOX WHAT COLUMN: the median and middle half of a column of
# the editor's ratios to BOX, round by round
round_by_round() {
  cut -d ' ' -f "$3" "$work/$1-ratios" | sort -n | awk -v box="$1" -v what="$2" '{ v[NR] = $1 } END {
    printf "editor / %s, %s, round by round: median %.2fx, middle half %.2fx to %.2fx (%d rounds)\n",
      box, what, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[int(NR / 4) + 1],
      v[int(3 * NR / 4) + 1], NR }'
}
for name in editor checkbox checkbox6; do
  printf '%-9s processor time by the first paint %6.0f ms (median)\n' "$name" \
    "$(awk '{ print $12 }' "$work/$name" | median)"
done
for box in checkbox checkbox6; do
  round_by_round "$box" "time" 1
  round_by_round "$box" "processor time" 2
done
printf 'MorvaneHdrEdt.exe: %d bytes\n' "$(stat -c %s "$editor")"
