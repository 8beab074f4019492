#!/usr/bin/env bash
# Builds the editor as a web page with Debian's emscripten package, after
# installing what that needs when missing, and the tests that run under Node.
#   bash tools/build-web.sh [build-folder [cmake-option...]]
# The folder defaults to build-web; the page lands in <folder>/web/site/,
# a folder of static files for any static host, and
# `ctest --test-dir <folder>` runs the tests under Node.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh web

build=${1:-build-web}
shift || true

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
