#!/usr/bin/env bash
# Makes wine-system.reg: the system.reg of a throwaway Wine prefix holding the
# game's installation record and a few values of other types, cut down to
# whole key blocks (see README.md).
# Needs Debian's wine; the tests only read the result.
# Usage: bash tests/data/make-wine-system-reg.sh
set -euo pipefail
cd "$(dirname "$0")"

prefix=$(mktemp -d)
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

wine reg add 'HKLM\Software\Skarvel\Morvane' /v InstallPath /t REG_SZ /d 'C:\Games\Morvane' /f
wine reg add 'HKLM\Software\Skarvel\Other Types' /v Count /t REG_DWORD /d 42 /f
wine reg add 'HKLM\Software\Skarvel\Other Types' /v Expandable /t REG_EXPAND_SZ /d '%ProgramFiles%\Morvane' /f
wine reg add 'HKLM\Software\Skarvel\Other Types' /v Blob /t REG_BINARY \
  /d 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f202122232425262728292a2b2c2d2e2f /f
wine reg add 'HKLM\Software\Skarvel\Other Types' /v 'Quoted "name"' /t REG_SZ /d $'Caf\xc3\xa9 \\ back' /f
wine reg add 'HKLM\Software\Skarvel\Thirty-two' /v InstallPath /t REG_SZ /d 'D:\Elsewhere' /reg:32 /f
wineserver -w

# Wine separates key blocks by one empty line. Keep the header, the first 40
# blocks, every block of ours, and a few blocks that show other forms: a
# symbolic link with a long hex(6) value, str(7), hex(7) and str(2) values.
awk 'BEGIN { RS = ""; ORS = "\n\n" }
     NR <= 82 ||
     /^\[Software\\\\(Wow6432Node\\\\)?Skarvel\\\\/ ||
     /^\[Software\\\\Wow6432Node\\\\Wine\\\\Ports\]/ ||
     (/=str\(7\):/ && !multi++) ||
     (/=hex\(7\):/ && !multihex++) ||
     (/=str\(2\):/ && !expand++)' "$prefix/system.reg" > wine-system.reg
