#!/usr/bin/env bash
# Serves the browser build (tools/build-web.sh) at http://localhost:8080/.
# HOST=0.0.0.0 also serves it to other machines of the local network (see the README for phones);
# PORT=N picks another port.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/site/index.html ] || { echo "serve-web: no build; run tools/build-web.sh first" >&2; exit 1; }
exec python3 -m http.server --bind "${HOST:-127.0.0.1}" "${PORT:-8080}" --directory build-web/site
