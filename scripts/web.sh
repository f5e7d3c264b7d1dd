#!/usr/bin/env bash
# Builds the page, the same program as WebAssembly, into build-web/site/
# (index.html, kelvarin.js, kelvarin.wasm: nothing else is fetched when it
# runs) and serves that folder on 127.0.0.1.
#   --port N     serve on port N (default 8080)
#   --no-serve   only build
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
serve=true
while (($#)); do
  case "$1" in
    --port)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -ge 1 && "$2" -le 65535 ]] || {
        echo "web.sh: --port takes a port number (1 to 65535)" >&2
        exit 2
      }
      port=$2
      shift 2
      ;;
    --no-serve)
      serve=false
      shift
      ;;
    *)
      echo "web.sh: unknown argument '$1' (--port N, --no-serve)" >&2
      exit 2
      ;;
  esac
done

./scripts/install-deps.sh --web
# Debian's emscripten runs its JavaScript tools with the system's node and
# finds their modules (acorn) there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# emscripten keeps the libraries it builds in a cache; a user who may not
# write Debian's gets one in the build folder.
if [[ -z "${EM_CACHE:-}" && ! -w /usr/share/emscripten/cache ]]; then
  export EM_CACHE=$PWD/build-web/emscripten-cache
fi
# Built for size: what a visitor waits for is the download, and a frame's time
# is the browser's WebGL, not the program's code.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build-web -j"$(nproc)" --target kelvarin

site=build-web/site
for file in index.html kelvarin.js kelvarin.wasm; do
  printf '%-14s %8d bytes, %7d gzipped\n' "$file" "$(stat -c %s "$site/$file")" \
    "$(gzip -9c "$site/$file" | wc -c)"
done
if ! $serve; then
  echo "The page is in $site/."
  exit 0
fi
echo "Serving Kelvarin at http://127.0.0.1:$port/ (Ctrl+C ends it)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
