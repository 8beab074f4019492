#!/usr/bin/env bash
# Builds everything and runs every test: once with warnings as errors, then
# makes the two Debian packages of that build and checks them with lintian,
# runs the tests again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then the fuzzers for a bounded number of runs, then the Windows programs and
# their tests, cross-built with mingw-w64 and run under Wine in a fresh private
# prefix, and makes the Windows zip and checks what it holds, then the web
# page, built with emscripten, its tests under Node and the page itself in
# headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh

jobs=$(nproc)

echo "== build and test (warnings are errors)"
# With the Debian packages' build flags, so that the packages hold what was
# tested.
source tools/lib/debian-buildflags.sh
debian_buildflags build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMHE_WERROR=ON -DMHE_BENCH=ON \
  "${debian_buildflags[@]}" >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

echo "== Debian packages of that build, checked by lintian"
bash tools/build-deb.sh build

echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMHE_WERROR=ON -DMHE_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs" -LE noasan

echo "== fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMHE_FUZZ=ON -DMHE_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j "$jobs"
ctest --test-dir build-fuzz --output-on-failure --no-tests=error -L fuzz

echo "== Windows: cross-build (warnings are errors) and test under Wine"
windows_start=$SECONDS
bash tools/build-windows.sh build-windows -DMHE_WERROR=ON
# A private Wine prefix for this run, made once (without Mono and Gecko, which
# nothing here needs), and a private X server on a free display for anything
# that makes a window; both end with the run. ctest runs each test .exe
# through Wine.
source tools/lib/private-xvfb.sh
windows_run=$(mktemp -d)
end_windows_run() {
  WINEPREFIX="$windows_run/prefix" wineserver -k 2>/dev/null || true
  stop_private_xvfb
  rm -rf "$windows_run"
}
trap end_windows_run EXIT
start_private_xvfb "$windows_run"
# Wine names Linux files in the locale's character set: UTF-8, so that file
# names outside ASCII work whatever locale the machine starts with.
export LC_ALL=C.UTF-8
# Wine's own errors stay on (only its "fixme" notes are off), so a test that
# fails because Wine could not start or load it shows Wine's reason.
export WINEPREFIX="$windows_run/prefix" WINEDEBUG=fixme-all
WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >/dev/null 2>&1
# Wine once ended a test at start-up, silently, after 0.01 s: a failed test
# runs once more, and the log keeps the first run's output; a test that fails
# both runs fails the stage.
ctest --test-dir build-windows --output-on-failure --no-tests=error -j "$jobs" --repeat until-pass:2

echo "== the Windows zip"
bash tools/package-windows.sh build-windows
echo "== the Windows stage took $((SECONDS - windows_start)) s"

echo "== web page: built with emscripten (warnings are errors), tested under Node and in headless Chromium"
web_start=$SECONDS
bash tools/build-web.sh build-web -DMHE_WERROR=ON
ctest --test-dir build-web --output-on-failure --no-tests=error -j "$jobs"
echo "== the web stage took $((SECONDS - web_start)) s"
