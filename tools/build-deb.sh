#!/usr/bin/env bash
# Builds the two Debian packages, checks them with lintian, which must find no
# error and no warning, and checks that together they hold what
# `cmake --install` puts in place, at the version the programs print:
#   bash tools/build-deb.sh [build folder]
# The folder is build-deb unless named; a new one is configured for the
# programs alone, an existing one is packaged as it is configured. The
# packages land in it:
#   morvane-hdr_<version>_<architecture>.deb         the command-line program
#   morvane-hdr-editor_<version>_<architecture>.deb  the window
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

# dpkg-shlibdeps (in dpkg-dev) and file find the packages' dependencies.
bash tools/deps.sh dpkg-dev file lintian

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target MorvaneHdrEdt morvane-hdr
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
lintian --fail-on error,warning --display-info "$build"/*.deb
bash tests/packaging/check-debs.sh "$build"
