#!/usr/bin/env bash
# Installs the Debian 12 packages that a job needs, when they are missing.
# Run as root, or as a user who may use sudo:
#   bash tools/deps.sh JOB...
# Each job names all it needs; several jobs install the packages of each.
usage() {
  cat >&2 <<'EOF'
usage: bash tools/deps.sh JOB...
where JOB is one of
  linux        build and start the window and morvane-hdr (tools/start.sh)
  test         build and run the Linux tests, under the sanitizers too, the
               fuzzers and the benchmarks (tools/test.sh linux asan fuzz)
  deb          make the Debian packages and check them (tools/build-deb.sh)
  windows      cross-build the Windows programs, run their tests under Wine,
               make the zip (tools/build-windows.sh, tools/package-windows.sh)
  web          build the web page, run its tests under Node and in Chromium
               (tools/build-web.sh)
  debian-root  try the packages in a fresh Debian root (tools/try-debian-root.sh)
  all          every job's packages
EOF
  exit 2
}
set -euo pipefail

# The lists the jobs are made of; a package is named once here.
build_packages=(cmake ninja-build)          # every build
window_packages=(
  g++                                       # the compiler
  qt6-base-dev libjpeg62-turbo-dev          # the window's libraries
  nlohmann-json3-dev                        # the game launchers' JSON files; morvane-hdr's JSON output
  fonts-liberation                          # stands in for "MS Sans Serif"
)
test_packages=(
  dpkg-dev                                  # dpkg-buildflags: Debian's build flags, for the tested and packaged build
  clang libclang-rt-14-dev                  # libFuzzer and its sanitizers
  fiu-utils libfiu-dev                      # fault injection in file calls
  libturbojpeg0-dev                         # reference decoder for tests and benchmarks
  libbenchmark-dev                          # benchmarks
  googletest libgtest-dev                   # GoogleTest
  xvfb xdotool x11-utils                    # a real X server and real input for end-to-end tests
  dbus-x11                                  # dbus-launch, whose autolaunch a test shows the editor never starts
  dbus-daemon dbus-bin at-spi2-core         # a private session bus and accessibility bus for the screen-reader test
  python3-pyatspi                           # reads the window's live accessible tree
  libx11-dev libxdamage-dev                 # measuring the first painted frame
  desktop-file-utils appstream              # validating the installed desktop entry and metainfo
  zsh fish                                  # the shells morvane-hdr's completion scripts are tested in
)
deb_packages=(
  dpkg-dev file                             # dpkg-buildflags; dpkg-shlibdeps and file find the packages' dependencies
  lintian                                   # checks the packages
)
# 64-bit Wine runs the 64-bit program and its tests; no i386 packages needed.
windows_packages=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools  # the cross compiler, windres
  googletest                                  # GoogleTest's sources, built for Windows
  g++ libjpeg62-turbo-dev                     # the Linux decoder, the Windows one's reference
  nlohmann-json3-dev                          # morvane-hdr.exe's JSON, the build machine's headers
  wine wine64                                 # runs the tests
  xvfb xdotool                                # a screen for Wine's windows, real input
  icoutils                                    # wrestool: the resources built into the .exe files
  groff-base                                  # morvane-hdr's manual as text, for the zip
)
# The web page: the core compiled to WebAssembly, its tests under Node, the
# page driven in a real browser.
web_packages=(
  emscripten nodejs                  # the compiler; runs the tests and the page's generator
  googletest                         # GoogleTest's sources, built for WebAssembly
  chromium chromium-driver           # the end-to-end test and the load benchmark
  python3 python3-selenium           # drive the browser; serve the page
)
debian_root_packages=(
  debootstrap                        # makes the fresh root
  xvfb xdotool                       # a screen for the window, and finding it there
)

# job_lists JOB: the lists that JOB is made of.
job_lists() {
  case $1 in
    linux) echo build window ;;
    test) echo build window test ;;
    deb) echo build window deb ;;
    windows) echo build windows ;;
    web) echo build web ;;
    debian-root) echo debian_root ;;
    all) echo build window test deb windows web debian_root ;;
    *) return 1 ;;
  esac
}

[ $# -gt 0 ] || usage
declare -A wanted=()
packages=()
for job in "$@"; do
  lists=$(job_lists "$job") || { echo "deps.sh: no job named '$job'" >&2; usage; }
  for list in $lists; do
    declare -n named="${list}_packages"
    for p in "${named[@]}"; do
      [ -n "${wanted[$p]:-}" ] || { wanted[$p]=1; packages+=("$p"); }
    done
    unset -n named
  done
done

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
