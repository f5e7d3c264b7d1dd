#!/usr/bin/env bash
# Installs what is missing for building and running the viewer (not what the
# tests need: scripts/test.sh adds that), builds the viewer and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --run
# The tests are not configured here: their packages may not be installed.
# scripts/test.sh configures the same folder with them.
cmake -S . -B build -DKELVARIN_TESTS=OFF
cmake --build build -j"$(nproc)" --target kelvarin
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "Kelvarin is a desktop program: no display found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "Run this from a desktop session, or under Xvfb: xvfb-run -s '-screen 0 1024x768x24' $0" >&2
  exit 1
fi
exec ./build/app/kelvarin
