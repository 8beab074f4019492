#!/usr/bin/env bash
# Builds the Debian package of the editor and checks it with lintian, which
# must find no error and no warning:
#   bash tools/build-deb.sh [build folder]
# The folder is build-deb unless named; a new one is configured for the
# program alone, an existing one is packaged as it is configured. The package
# lands in it as morvane-hdr-editor_<version>_<architecture>.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

# dpkg-shlibdeps (in dpkg-dev) and file find the package's dependencies.
bash tools/deps.sh dpkg-dev file lintian

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target MorvaneHdrEdt morvane-hdr
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB)
lintian --fail-on error,warning --display-info "$build"/*.deb
