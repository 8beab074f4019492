#!/usr/bin/env bash
# Makes the Windows release, MorvaneHdrEdt-<version>-windows-x64.zip, holding
#   MorvaneHdrEdt.exe  the editor window
#   morvane-hdr.exe    the command-line program
#   morvane-hdr.txt    its manual, made from the manual page the build makes
#                      (<build>/cli/morvane-hdr.1) as plain text
#   LICENSE.txt        the licence
#   README.txt         what the programs are, morvane-hdr's commands, where
#                      the editor looks for the game, its keyboard shortcuts
#                      (packaging/windows/)
# with the text files' lines ending in CR LF, as Windows programs expect, and
# checks what it holds (tests/packaging/check-windows-zip.sh):
#   bash tools/package-windows.sh [build folder]
# The build folder (default build-windows) is a Windows build; one not yet
# configured is made with tools/build-windows.sh. The zip lands in it. Its
# files carry the date of the newest entry of packaging/changelog, so the
# same build gives the same zip.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
# groff, in groff-base, makes the manual's text.
bash tools/deps.sh windows

if [ ! -f "$build/CMakeCache.txt" ]; then
  bash tools/build-windows.sh "$build"
fi
cmake --build "$build" --target MorvaneHdrEdt morvane-hdr helpfiles
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
date=$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n 1)
zip=$(cd "$build" && pwd)/MorvaneHdrEdt-$version-windows-x64.zip

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
cp "$build/win32/MorvaneHdrEdt.exe" "$build/cli/morvane-hdr.exe" "$staging/"
sed 's/$/\r/' LICENSE >"$staging/LICENSE.txt"
sed -e "s/@version@/$version/" -e 's/$/\r/' packaging/windows/README.txt >"$staging/README.txt"
# Plain ASCII, without the bold and underlining a terminal shows, and no
# word broken across lines.
groff -man -rHY=0 -Tascii -P -cbou -Wall "$build/cli/morvane-hdr.1" | sed 's/$/\r/' >"$staging/morvane-hdr.txt"
rm -f "$zip"
(cd "$staging" && cmake -E tar cf "$zip" --format=zip --mtime="$date" \
  MorvaneHdrEdt.exe morvane-hdr.exe morvane-hdr.txt LICENSE.txt README.txt)
bash tests/packaging/check-windows-zip.sh "$zip" "$build"
