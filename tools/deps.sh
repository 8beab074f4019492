#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# when they are missing. Run as root, or as a user who may use sudo.
#   bash tools/deps.sh               everything
#   bash tools/deps.sh windows       only what the Windows build needs
#   bash tools/deps.sh web           only what the web page needs
#   bash tools/deps.sh PACKAGE...    everything, and these packages too
set -euo pipefail

linux_packages=(
  cmake ninja-build g++ pkg-config          # the build
  dpkg-dev                                  # dpkg-buildflags: Debian's build flags, for the tested and packaged build
  qt6-base-dev libjpeg62-turbo-dev          # the program's libraries
  nlohmann-json3-dev                        # the game launchers' JSON files; morvane-hdr's JSON output
  fonts-liberation                          # stands in for "MS Sans Serif"
  clang libclang-rt-14-dev                  # libFuzzer and its sanitizers
  fiu-utils libfiu-dev                      # fault injection in file calls
  libturbojpeg0-dev                         # reference decoder for tests and benchmarks
  libbenchmark-dev                          # benchmarks
  googletest libgtest-dev                   # the tests shared with the Windows build
  xvfb xdotool x11-utils                    # a real X server and real input for end-to-end tests
  dbus-x11                                  # dbus-launch, whose autolaunch a test shows the editor never starts
  dbus-daemon dbus-bin at-spi2-core         # a private session bus and accessibility bus for the screen-reader test
  python3-pyatspi                           # reads the window's live accessible tree
  libx11-dev libxdamage-dev                 # measuring the first painted frame
  desktop-file-utils appstream              # validating the installed desktop entry and metainfo
  zsh fish                                  # the shells morvane-hdr's completion scripts are tested in
)
# 64-bit Wine runs the 64-bit program and its tests; no i386 packages needed.
windows_packages=(
  cmake ninja-build
  g++-mingw-w64-x86-64-posix mingw-w64-tools  # the cross compiler, windres
  googletest                                  # GoogleTest's sources, built for Windows
  g++ libjpeg62-turbo-dev                     # the Linux decoder, the Windows one's reference
  wine wine64                                 # runs the tests
  xvfb xdotool                                # a screen for Wine's windows, real input
  icoutils                                    # wrestool: the resources built into the .exe files
  groff-base                                  # morvane-hdr's manual as text, for the zip
)
# The web page: the core compiled to WebAssembly, its tests under Node, the
# page driven in a real browser.
web_packages=(
  cmake ninja-build
  emscripten nodejs                  # the compiler; runs the tests and the page's generator
  googletest                         # GoogleTest's sources, built for WebAssembly
  chromium chromium-driver           # the end-to-end test and the load benchmark
  python3 python3-selenium           # drive the browser; serve the page
)

if [ "${1:-}" = windows ]; then
  packages=("${windows_packages[@]}")
elif [ "${1:-}" = web ]; then
  packages=("${web_packages[@]}")
else
  packages=("${linux_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" "$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
