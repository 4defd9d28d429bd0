#!/usr/bin/env bash
# Runs the phone page's browser test (tests/web/) on the browser build (tools/build-web.sh) in
# Debian's Chromium, headless; installs Chromium when it is missing. The chase comparison also
# runs the desktop build's build/bin/darkhouse.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends chromium
fi
[ -d tools/web/node_modules/playwright-core ] || (cd tools/web && npm ci --no-audit --no-fund --loglevel=error)
exec node --test tests/web/
