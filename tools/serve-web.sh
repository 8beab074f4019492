#!/usr/bin/env bash
# Builds the web page and serves it on this machine only, for trying it:
#   bash tools/serve-web.sh [port]
# then open http://127.0.0.1:8618/ (or the port given). Ctrl+C ends it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-web.sh build-web
port=${1:-8618}
echo "The editor is at http://127.0.0.1:$port/ (Ctrl+C ends)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build-web/web/site "$port"
