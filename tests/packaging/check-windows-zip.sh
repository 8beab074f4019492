#!/usr/bin/env bash
# Checks the Windows zip that tools/package-windows.sh made of a build: it
# holds exactly MorvaneHdrEdt.exe, morvane-hdr.exe, morvane-hdr.txt,
# LICENSE.txt and README.txt, the programs are the build's own, every line of
# the text files ends in CR LF, morvane-hdr.txt is the manual as plain text,
# and the manual and README.txt each show every command of morvane-hdr.
#   bash tests/packaging/check-windows-zip.sh <zip> <build folder>
set -euo pipefail
zip=$(realpath "$1")
build=$(realpath "$2")
fail() {
  echo "check-windows-zip: $*" >&2
  exit 1
}

listing=$(cmake -E tar tf "$zip" | sort)
expected=$(printf '%s\n' LICENSE.txt MorvaneHdrEdt.exe README.txt morvane-hdr.exe morvane-hdr.txt)
[ "$listing" = "$expected" ] || fail "$zip holds:
$listing"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$zip")
cmp -s "$unpacked/MorvaneHdrEdt.exe" "$build/win32/MorvaneHdrEdt.exe" || fail "MorvaneHdrEdt.exe is not the build's"
cmp -s "$unpacked/morvane-hdr.exe" "$build/cli/morvane-hdr.exe" || fail "morvane-hdr.exe is not the build's"
for text in LICENSE.txt README.txt morvane-hdr.txt; do
  lines=$(wc -l <"$unpacked/$text")
  crlf=$(grep -c $'\r$' "$unpacked/$text" || true)
  [ "$lines" -gt 0 ] && [ "$crlf" = "$lines" ] || fail "$text: $crlf of $lines lines end in CR LF"
  [ "$(tail -c 2 "$unpacked/$text" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$text does not end in CR LF"
done
manual="$unpacked/morvane-hdr.txt"
head -n 1 "$manual" | grep -q '^MORVANE-HDR(1) ' || fail "morvane-hdr.txt is not the manual"
! LC_ALL=C grep -q $'[\b\e]\|[^\t\r -~]' "$manual" || fail "morvane-hdr.txt holds more than plain ASCII text"
# The commands, as the sections of the manual page the build made name them.
commands=$(sed -n 's/^\.SS \([a-z]*\)$/\1/p' "$build/cli/morvane-hdr.1")
[ -n "$commands" ] || fail "the manual page names no command"
for command in $commands; do
  grep -q "^morvane-hdr $command\b" "$unpacked/README.txt" || fail "README.txt does not show the command $command"
  grep -q "^   $command\b" "$manual" || fail "morvane-hdr.txt has no section for $command"
done
version=${zip##*/MorvaneHdrEdt-}
version=${version%-windows-x64.zip}
grep -q "^Version $version, " "$unpacked/README.txt" || fail "README.txt names no version $version"
echo "check-windows-zip: $(basename "$zip") holds$(printf ' %s' $listing)"
