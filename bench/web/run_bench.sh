#!/usr/bin/env bash
# Builds the page (scripts/web.sh --no-serve) and kelvarin-xyz, installs the
# peers from bench/web/package-lock.json into build-web/bench-peers/, and
# measures the page beside them (run_bench.cjs says how).
#   bench/web/run_bench.sh [--pairs N] [--fresh-browser]
set -euo pipefail
cd "$(dirname "$0")/../.."
./scripts/web.sh --no-serve
if [[ ! -x build/tools/xyz/kelvarin-xyz ]]; then
  cmake -S . -B build >/dev/null
  cmake --build build -j"$(nproc)" --target kelvarin-xyz
fi
peers=build-web/bench-peers
mkdir -p "$peers"
cp bench/web/package.json bench/web/package-lock.json "$peers/"
npm ci --prefix "$peers" --no-audit --no-fund --ignore-scripts --silent
NODE_PATH="$PWD/$peers/node_modules" exec node bench/web/run_bench.cjs \
  build-web/site build/tools/xyz/kelvarin-xyz "$peers/node_modules" "$@"
