#!/usr/bin/env bash
# Builds the two Debian packages, checks them with lintian, which must find no
# error and no warning, and checks that together they hold what
# `cmake --install` puts in place, at the version the programs print:
#   bash tools/build-deb.sh [build folder]
# The folder is build-deb unless named; it is configured for the programs
# alone when new, and in any case built with the distribution's build flags
# (hardening on; tools/lib/debian-buildflags.sh), which tools/test.sh gives
# its build too. The packages land in it:
#   morvane-hdr_<version>_<architecture>.deb         the command-line program
#   morvane-hdr-editor_<version>_<architecture>.deb  the window
# Their file times are SOURCE_DATE_EPOCH's (the last commit's time unless
# set), so the same source gives the same packages; packaging the build a
# second time must give the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

bash tools/deps.sh deb

source tools/lib/debian-buildflags.sh
debian_buildflags "$build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF "${debian_buildflags[@]}" >/dev/null
else
  cmake -S . -B "$build" "${debian_buildflags[@]}" >/dev/null
fi
# The programs, and morvane-hdr's manual page and completion scripts, which
# are made while building.
cmake --build "$build" -j "$(nproc)" --target MorvaneHdrEdt morvane-hdr helpfiles cli_manual_gz
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
lintian --fail-on error,warning --display-info "$build"/*.deb
again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
(cd "$build" && cpack -G DEB -B "$again" >/dev/null)
for deb in "$build"/*.deb; do
  cmp -s "$deb" "$again/${deb##*/}" || { echo "build-deb: ${deb##*/} differs when packaged again" >&2; exit 1; }
done
bash tests/packaging/check-debs.sh "$build"
