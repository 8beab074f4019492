#!/usr/bin/env bash
# Page load to the first paint and to ready (the core answers a click) of
# the web page in headless Chromium, beside a blank page with one check box,
# and the size of the .wasm and .js:
#   bench/web-load/run.sh [build-folder [runs]]
# Builds the page first (tools/build-web.sh) when the folder has none.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-test/web}
[ -f "$build/web/site/index.html" ] || bash tools/build-web.sh "$build"
exec /usr/bin/python3 bench/web-load/measure.py "$build/web/site" "${2:-15}"
