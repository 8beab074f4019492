#!/usr/bin/env bash
# Builds the editor and runs its tests in stages, each in build folders of its
# own under build-test/ (build/, where tools/start.sh builds, is left alone):
#   bash tools/test.sh [STAGE...]
# runs the named stages in the order given, or with none every stage in this
# order, after installing what they need when missing (tools/deps.sh):
#   linux    everything built with warnings as errors and the Debian packages'
#            build flags, and every test (build-test/linux)
#   debs     the two Debian packages of that build, checked by lintian
#   asan     the tests again under AddressSanitizer and
#            UndefinedBehaviorSanitizer (build-test/asan)
#   fuzz     the fuzzers, for a bounded number of runs (build-test/fuzz)
#   windows  the Windows programs and their tests, cross-built with mingw-w64
#            (warnings are errors) and run under Wine in a fresh private
#            prefix, then the Windows zip, checked (build-test/windows)
#   web      the web page, built with emscripten (warnings are errors), its
#            tests under Node and the page itself in headless Chromium
#            (build-test/web)
# Each stage runs in a shell of its own, so no stage sees another's settings.
set -euo pipefail
cd "$(dirname "$0")/.."

all_stages=(linux debs asan fuzz windows web)
# stage_deps STAGE: the jobs of tools/deps.sh whose packages STAGE needs.
stage_deps() {
  case $1 in
    linux | asan | fuzz) echo test ;;
    debs) echo test deb ;;
    windows) echo windows ;;
    web) echo web ;;
    *) return 1 ;;
  esac
}

stages=("$@")
[ $# -gt 0 ] || stages=("${all_stages[@]}")
deps=()
for stage in "${stages[@]}"; do
  if ! needs=$(stage_deps "$stage"); then
    echo "test.sh: no stage named '$stage'; the stages are: ${all_stages[*]}" >&2
    exit 2
  fi
  read -ra needs <<<"$needs"
  deps+=("${needs[@]}")
done
bash tools/deps.sh "${deps[@]}"

parallel=$(nproc)

# The tested build takes the Debian packages' build flags, so that the
# packages hold what was tested.
configure_linux() {
  source tools/lib/debian-buildflags.sh
  debian_buildflags build-test/linux
  cmake -S . -B build-test/linux -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DMHE_WERROR=ON -DMHE_BENCH=ON "${debian_buildflags[@]}" >/dev/null
}

stage_linux() {
  echo "== build and test (warnings are errors)"
  configure_linux
  cmake --build build-test/linux -j "$parallel"
  ctest --test-dir build-test/linux --output-on-failure --no-tests=error -j "$parallel"
}

# Builds the two programs of the tested build, when the linux stage has not.
stage_debs() {
  echo "== Debian packages of the tested build, checked by lintian"
  configure_linux
  bash tools/build-deb.sh build-test/linux
}

stage_asan() {
  echo "== build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-test/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMHE_WERROR=ON -DMHE_SANITIZE=ON >/dev/null
  cmake --build build-test/asan -j "$parallel"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-test/asan --output-on-failure --no-tests=error -j "$parallel" -LE noasan
}

stage_fuzz() {
  echo "== fuzzers"
  CC=clang CXX=clang++ cmake -S . -B build-test/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMHE_FUZZ=ON -DMHE_GUI=OFF -DBUILD_TESTING=OFF >/dev/null
  cmake --build build-test/fuzz -j "$parallel"
  ctest --test-dir build-test/fuzz --output-on-failure --no-tests=error -L fuzz
}

stage_windows() {
  echo "== Windows: cross-build (warnings are errors) and test under Wine"
  bash tools/build-windows.sh build-test/windows -DMHE_WERROR=ON
  # A private Wine prefix for this run, made once (without Mono and Gecko,
  # which nothing here needs), and a private X server on a free display for
  # anything that makes a window; both end with the stage. ctest runs each
  # test .exe through Wine.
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
  # runs once more, and the log keeps the first run's output; a test that
  # fails both runs fails the stage.
  ctest --test-dir build-test/windows --output-on-failure --no-tests=error -j "$parallel" --repeat until-pass:2

  echo "== the Windows zip"
  bash tools/package-windows.sh build-test/windows
}

stage_web() {
  echo "== web page: built with emscripten (warnings are errors), tested under Node and in headless Chromium"
  bash tools/build-web.sh build-test/web -DMHE_WERROR=ON
  ctest --test-dir build-test/web --output-on-failure --no-tests=error -j "$parallel"
}

for stage in "${stages[@]}"; do
  start=$SECONDS
  ("stage_$stage")
  echo "== the $stage stage took $((SECONDS - start)) s"
done
