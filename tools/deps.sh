#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# and any further packages named as arguments, when they are missing. Run as
# root, or as a user who may use sudo.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config          # the build
  qt6-base-dev libjpeg62-turbo-dev          # the program's libraries
  nlohmann-json3-dev                        # the game launchers' JSON files; morvane-hdr --json
  fonts-liberation                          # stands in for "MS Sans Serif"
  clang libclang-rt-14-dev                  # libFuzzer and its sanitizers
  fiu-utils libfiu-dev                      # fault injection in file calls
  libturbojpeg0-dev                         # reference decoder for tests and benchmarks
  libbenchmark-dev                          # benchmarks
  xvfb xdotool x11-utils                    # a real X server and real input for end-to-end tests
  libx11-dev libxdamage-dev                 # measuring the first painted frame
  desktop-file-utils appstream              # validating the installed desktop entry and metainfo
  "$@"
)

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
