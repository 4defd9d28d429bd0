#!/usr/bin/env bash
# Builds the browser build into build-web/site/: the game in WebAssembly, its packed data, the
# navigation library, the page, the offline cache and the icons. Installs what it needs first:
# Debian's packages (only those missing) and the npm packages of tools/web/ from their lock file.
# Usage: tools/build-web.sh   (JOBS=N for parallel compile jobs, default 4)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten nodejs cmake ninja-build python3 nlohmann-json3-dev libstb-dev fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some Node.js packages bring npm along; Debian's own nodejs needs its npm package.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "build-web: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Debian's emscripten finds its JavaScript tools through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
(cd tools/web && npm ci --no-audit --no-fund --loglevel=error)

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S app/web -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build-web --parallel "${JOBS:-4}"

site=build-web/site
rm -rf "$site"
mkdir -p "$site/recast" "$site/icons"
cp build-web/darkhouse.js build-web/darkhouse.wasm build-web/darkhouse.data "$site/"
cp app/web/page/index.html app/web/page/boot.js app/web/page/manifest.webmanifest "$site/"
cp tools/web/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.js \
   tools/web/node_modules/@recast-navigation/wasm/dist/recast-navigation.wasm.wasm \
   tools/web/node_modules/@recast-navigation/wasm/LICENSE "$site/recast/"
python3 tools/web/make_icons.py "$site/icons"

# The offline cache lists every file of the site and changes name with their content.
python3 - "$site" <<'PY'
import hashlib, json, sys
from pathlib import Path
site = Path(sys.argv[1])
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*") if p.is_file())
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode())
    digest.update((site / name).read_bytes())
sw = Path("app/web/page/sw.js").read_text()
sw = sw.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(["./"] + files))
(site / "sw.js").write_text(sw)
PY
echo "build-web: built $site"
