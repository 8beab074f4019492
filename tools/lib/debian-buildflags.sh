# The build flags of a Debian package, for CMake, sourced by the scripts that
# build what the packages hold; run from the top of the source:
#   source tools/lib/debian-buildflags.sh
#   cmake -S . -B BUILD "${debian_buildflags[@]}"
# dpkg-buildflags gives the distribution's hardening: every one on (fortify,
# stack protector, relro and bind now, which it leaves out by default), and
# source paths named from the top of the source. The build folder is named
# "build" wherever it is, so that the same source built in another folder
# gives the same bytes.
#
# It sets SOURCE_DATE_EPOCH too, for the packages' file times: the last
# commit's time, or outside a git checkout the newest changelog entry's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all

# debian_buildflags BUILD: fills the array debian_buildflags with the cache
# entries for the build folder BUILD.
debian_buildflags() {
  local flag build_map
  build_map="-ffile-prefix-map=$(realpath -m "$1")=build"
  for flag in CFLAGS CXXFLAGS CPPFLAGS LDFLAGS; do
    local "$flag=$(dpkg-buildflags --get "$flag")"
  done
  debian_buildflags=(
    "-DCMAKE_C_FLAGS=$CFLAGS $CPPFLAGS $build_map"
    "-DCMAKE_CXX_FLAGS=$CXXFLAGS $CPPFLAGS $build_map"
    "-DCMAKE_EXE_LINKER_FLAGS=$LDFLAGS"
    "-DCMAKE_SHARED_LINKER_FLAGS=$LDFLAGS"
    "-DCMAKE_MODULE_LINKER_FLAGS=$LDFLAGS"
  )
}

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -l packaging/changelog -STimestamp)
fi
export SOURCE_DATE_EPOCH
