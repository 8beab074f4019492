#!/usr/bin/env bash
# Checks the two Debian packages that CPack made in a build folder, beyond
# what lintian checks:
# - together they hold exactly the files that `cmake --install` puts in place
#   (each in one package), so no install() rule lacks its component; only the
#   documentation folder differs (LICENSE there, copyright and changelog in
#   each package);
# - morvane-hdr depends on no Qt library, and morvane-hdr-editor recommends it;
# - the packages' version is the one `morvane-hdr --version` prints and the
#   metainfo's newest release names.
#   bash tests/packaging/check-debs.sh <build folder>
set -euo pipefail
build=$1
cli_deb=$(echo "$build"/morvane-hdr_*.deb)
window_deb=$(echo "$build"/morvane-hdr-editor_*.deb)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-debs: $*" >&2
  exit 1
}

# The files below the root, apart from the documentation folder, sorted.
files_in() { (cd "$1" && find . ! -type d ! -path './usr/share/doc/*' | sort); }

DESTDIR="$work/plain" cmake --install "$build" --prefix /usr >/dev/null
dpkg-deb -x "$cli_deb" "$work/cli"
dpkg-deb -x "$window_deb" "$work/window"
files_in "$work/plain" >"$work/plain.list"
files_in "$work/cli" >"$work/cli.list"
files_in "$work/window" >"$work/window.list"
both=$(comm -12 "$work/cli.list" "$work/window.list")
[ -z "$both" ] || fail "in both packages: $both"
if ! sort "$work/cli.list" "$work/window.list" | diff -u "$work/plain.list" - >"$work/difference"; then
  fail "the packages (+) do not hold what cmake --install puts in place (-):
$(cat "$work/difference")"
fi

depends=$(dpkg-deb -f "$cli_deb" Depends)
if grep -qi 'qt' <<<"$depends"; then fail "morvane-hdr depends on Qt: $depends"; fi
recommends=$(dpkg-deb -f "$window_deb" Recommends)
grep -Eq '(^|, )morvane-hdr(,|$| )' <<<"$recommends" || fail "morvane-hdr-editor recommends only: $recommends"

version=$(dpkg-deb -f "$cli_deb" Version)
[ "$(dpkg-deb -f "$window_deb" Version)" = "$version" ] || fail "the packages' versions differ"
printed=$("$work/cli/usr/bin/morvane-hdr" --version | sed -n 1p)
[ "$printed" = "morvane-hdr (Morvane HDR Editor) $version" ] || fail "morvane-hdr --version prints '$printed', the package is $version"
newest=$(grep -m 1 '<release ' "$work"/window/usr/share/metainfo/*.metainfo.xml)
grep -q "<release version=\"$version\" " <<<"$newest" || fail "the metainfo's newest release is $newest"
echo "check-debs: both packages hold what cmake --install puts in place; version $version"
