#!/usr/bin/env bash
# Installs the two Debian packages of a build into a fresh Debian 12 root, as
# a user would with `apt-get install --no-install-recommends`, and starts both
# programs there, checked from outside: morvane-hdr prints the packages'
# version and sets and shows a header; the window shows on a private X
# server, found by its title with xdotool, which prints its size.
#   bash tools/try-debian-root.sh [build folder [root folder]]
# The build folder (default build-deb) holds the packages, made by
# tools/build-deb.sh. The root folder (default build-debian-root) keeps a
# minimal Debian 12 made once by debootstrap from Debian's mirror; each run
# tries the packages in a fresh copy of it. Needs root, and some minutes the
# first time, so the test command does not run it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}
folder=${2:-build-debian-root}
bash tools/deps.sh debian-root

base=$folder/base
if [ ! -f "$base/etc/debian_version" ]; then
  rm -rf "$base"
  debootstrap --variant=minbase bookworm "$base"
fi
root=$folder/try
rm -rf "$root"
cp -a "$base" "$root"
packages=()
for deb in "$build"/morvane-hdr_*.deb "$build"/morvane-hdr-editor_*.deb; do
  cp "$deb" "$root/tmp/"
  packages+=("/tmp/$(basename "$deb")")
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
xvfb_pid=""
end() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  umount "$root/proc"
}
trap end EXIT
# A command in the root, in a clean environment; the same process, so that
# one started in the background can be ended by its process id.
in_root=(chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8)

"${in_root[@]}" apt-get update -qq
"${in_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
echo "== installed: $("${in_root[@]}" dpkg-query -W -f '${Package} ${Version}, ' morvane-hdr morvane-hdr-editor)"

version=$(dpkg-deb -f "$build"/morvane-hdr_*.deb Version)
[ "$("${in_root[@]}" morvane-hdr --version | sed -n 1p)" = "morvane-hdr (Morvane HDR Editor) $version" ]
head -c 616 /dev/zero >"$root/tmp/level.hdr"
"${in_root[@]}" morvane-hdr set --on "Fog of War" /tmp/level.hdr
"${in_root[@]}" morvane-hdr show /tmp/level.hdr | grep -q "switches: Fog of War"
echo "== morvane-hdr $version prints its version and sets and shows a header"

# The X server runs outside the root; the program reaches it through its
# abstract socket, which a chroot shares.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$folder/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
display=":$(cat "$folder/display")"
mkdir -m 700 "$root/tmp/runtime"
"${in_root[@]}" env DISPLAY="$display" XDG_RUNTIME_DIR=/tmp/runtime MorvaneHdrEdt &
window_pid=$!
geometry=""
for _ in $(seq 100); do
  window=$(DISPLAY=$display xdotool search --onlyvisible --name '^Morvane HDR Editor$' 2>/dev/null | head -n 1) || true
  if [ -n "$window" ]; then
    geometry=$(DISPLAY=$display xdotool getwindowgeometry "$window" | grep Geometry)
    break
  fi
  sleep 0.2
done
kill "$window_pid"
wait "$window_pid" 2>/dev/null || true
[ -n "$geometry" ] || { echo "the window did not show" >&2; exit 1; }
echo "== MorvaneHdrEdt shows its window:$geometry"
