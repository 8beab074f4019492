#!/usr/bin/env bash
# Checks the Windows zip that tools/package-windows.sh made of a build: it
# holds exactly MorvaneHdrEdt.exe, morvane-hdr.exe, LICENSE.txt and README.txt,
# the programs are the build's own, and every line of the text files ends in
# CR LF.
#   bash tests/packaging/check-windows-zip.sh <zip> <build folder>
set -euo pipefail
zip=$(realpath "$1")
build=$(realpath "$2")
fail() {
  echo "check-windows-zip: $*" >&2
  exit 1
}

listing=$(cmake -E tar tf "$zip" | sort)
expected=$(printf '%s\n' LICENSE.txt MorvaneHdrEdt.exe README.txt morvane-hdr.exe)
[ "$listing" = "$expected" ] || fail "$zip holds:
$listing"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
cmp -s "$unpacked/MorvaneHdrEdt.exe" "$build/win32/MorvaneHdrEdt.exe" || fail "MorvaneHdrEdt.exe is not the build's"
cmp -s "$unpacked/morvane-hdr.exe" "$build/cli/morvane-hdr.exe" || fail "morvane-hdr.exe is not the build's"
for text in LICENSE.txt README.txt; do
  lines=$(wc -l <"$unpacked/$text")
  crlf=$(grep -c $'\r$' "$unpacked/$text" || true)
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || fail "$text: $crlf of $lines lines end in CR LF"
  [ "$(tail -c 2 "$unpacked/$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text does not end in CR LF"
done
version=${zip##*/MorvaneHdrEdt-}
version=${version%-windows-x64.zip}
grep -q "^Version $version, " "$unpacked/README.txt" || fail "README.txt names no version $version"
echo "check-windows-zip: $(basename "$zip") holds$(printf ' %s' $listing)"
