#!/usr/bin/env bash
# Builds the editor in build/ and starts it, after installing what that needs
# when missing (tools/deps.sh linux: the compiler, CMake, Ninja, Qt, libjpeg,
# the JSON library, the font); no tests are built, so no test tools are needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh linux
# A folder configured before (by a plain `cmake -B build`) keeps its generator.
generator=()
[ -f build/CMakeCache.txt ] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF >/dev/null
cmake --build build --target MorvaneHdrEdt
exec build/qt/MorvaneHdrEdt
