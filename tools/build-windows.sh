#!/usr/bin/env bash
# Builds the Windows program, MorvaneHdrEdt.exe, and its tests with the
# mingw-w64 cross compiler, after installing what that needs when missing.
#   bash tools/build-windows.sh [build-folder [cmake-option...]]
# The folder defaults to build-windows; the program lands in
# <folder>/win32/MorvaneHdrEdt.exe, and `ctest --test-dir <folder>` runs the
# tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh windows

build=${1:-build-windows}
shift || true

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}"
